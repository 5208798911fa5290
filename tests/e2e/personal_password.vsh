# The password change: a wrong current password is refused by the server; the right one changes it,
# and the mine tab is then signed out.
# expect-output: login=NO
# expect-output: access_token=10001
press intro1@2x.png
tap 我的
press my_course.png
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press set.png
wait 1
tap 密码设置
expect 显示密码
press 当前密码
type wrong1
tap 密码由6-20位英文字母、数字或者符号组合
type newpass1
tap 请再次输入密码
type newpass1
tap 完  成
expect 密码修改失败,请检查原密码是否正确
alert 确定
press 当前密码
erase
type 123456
tap 完  成
expect 密码修改成功,请重新登陆
alert 确定
expect 点此登录
defaults login
defaults access_token
