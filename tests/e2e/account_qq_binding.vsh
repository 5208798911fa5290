# A QQ identity the school does not know yet opens the binding screen; bound to an existing account
# it signs that student in. Signing in with QQ again then needs no binding.
# expect-output: access_token=10003\n> defaults uuid\nuuid=\(null\)
# expect-output: uuid=10003
social qq uid=QQ-E2E-0001 name=小芳
press intro1@2x.png
tap 我的
tap 点此登录
wait 1
tap QQ登录
expect 绑定账号
tap 手机号
type 13700001111
tap 请输入密码
type wf888888
tap 立即绑定
expect 王芳
defaults access_token
defaults uuid
press set.png
wait 1
tap 退出登录
alert 确定
tap 点此登录
wait 1
social qq uid=QQ-E2E-0001 name=小芳
tap QQ登录
expect 王芳
defaults uuid
