# A forgotten password is reset with the code sent to the account's phone; "确定" of the success
# alert returns to the sign-in screen, where the new password signs in.
# veltaro-args: --sms-code 864200
press intro1@2x.png
tap 我的
tap 点此登录
wait 1
tap 忘记密码
wait 1
expect 忘记密码
tap 请输入注册使用的手机号码
type 13800138000
tap 发送验证码
wait 1
expect 重新发送
tap 短信验证码
type 864200
tap 下一步
wait 1
expect 重置密码
tap 新密码
type newpass88
tap 确认新密码
type newpass88
tap 提交密码
wait 1
expect 重置成功，请登录
alert 确定
expect 直接使用合作账号登录
tap 手机号/用户名
type zhangsan
tap 密码
type newpass88
tap 登录
wait 1
expect 张三
