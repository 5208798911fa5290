# Registration with the code the server sent: a wrong code is refused, the right one ends in
# "注册成功", whose "确定" opens a new sign-in screen where the new student signs in.
# veltaro-args: --sms-code 135790
# expect-output: > screen\nPersonViewController
# expect-output: name=孙七
press intro1@2x.png
tap 我的
tap 点此登录
wait 1
tap 立即注册
wait 1
expect 注册
tap 真实姓名
type 孙七
tap 请输入11位手机号码
type 13600001234
tap 获取短信验证码
wait 1
expect 重新发送
tap 短信验证码
type 13579
tap 密码
type sun123456
tap 立即注册
wait 1
expect 手机号或者验证码错误
alert 确定
tap 13579
type 0
tap 立即注册
wait 1
expect 注册成功
alert 确定
screen
tap 手机号/用户名
type 13600001234
tap 密码
type sun123456
tap 登录
wait 1
expect 孙七
defaults name
