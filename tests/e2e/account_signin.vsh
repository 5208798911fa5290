# A signed-out student who taps 我的课程 gets the sign-in screen at once. An unknown account and a
# wrong password are refused with their alerts; the right password signs in, and the mine tab then
# shows the signed-in header with the name.
# expect-output: login=YES
# expect-output: access_token=10001
press intro1@2x.png
tap 我的
expect 点此登录
press my_course.png
expect 直接使用合作账号登录
tap 手机号/用户名
type zhangsa
tap 密码
type 12345
tap 登录
wait 1
expect 友情提示
expect 帐号不存在
alert 确定
tap zhangsa
type n
tap 登录
wait 1
expect 请输入正确的密码
alert 确定
tap •••••
type 6
tap 登录
wait 1
expect 张三
defaults login
defaults access_token
