# The stand-in server's faults from a script: with the sign-in answered by HTTP 500 (sticky, so a
# second try fails too) the student stays on the sign-in screen; once the fault is lifted the same
# button signs in. A fault kind the server does not have is refused with the list of kinds.
# expect-output: > tap 登录\n> wait 1\n> tap 登录\n> wait 1\n> expect 忘记密码\n
# expect-output: > served StudentWebService\.asmx/CheckLoginTwo\nserved StudentWebService\.asmx/CheckLoginTwo SName=zhangsan SPassword=123456 \(signed\)\nserved StudentWebService\.asmx/CheckLoginTwo SName=zhangsan SPassword=123456 \(signed\)\n>
# expect-output: login=YES
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
server fault StudentWebService.asmx/CheckLoginTwo http_500 sticky
tap 登录
wait 1
tap 登录
wait 1
expect 忘记密码
served StudentWebService.asmx/CheckLoginTwo
server clear StudentWebService.asmx/CheckLoginTwo
tap 登录
wait 1
expect 张三
defaults login
