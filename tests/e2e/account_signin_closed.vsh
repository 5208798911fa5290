# 登录 while the server holds the sign-in, then the sheet closed before it answers: the next line after
# the tap still finds the sign-in waiting for its answer, and its back arrow closes it; the mine tab
# shows the student signed out. The answer, once the server lets it go, signs him in all the same, and
# the mine tab shows his name without being opened again.
# expect-output: > back\n> expect 点此登录\n> server clear\n
# expect-output: login=YES
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
server fault StudentWebService.asmx/CheckLoginTwo delay
tap 登录
back
expect 点此登录
server clear
wait 1
expect 张三
defaults login
