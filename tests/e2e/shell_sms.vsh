# The verification codes the stand-in server sent can be seen (here a random one): a registration or a
# change of phone number or e-mail address can be finished at the prompt.
# expect-output: > server sms\nserver sms: nothing sent\n
# expect-output: > server sms\nsms to 13600001234: [0-9][0-9][0-9][0-9][0-9][0-9] \(register\)\n
server sms
press intro1@2x.png
tap 我的
tap 点此登录
wait 1
tap 立即注册
wait 1
tap 真实姓名
type 孙七
tap 请输入11位手机号码
type 13600001234
tap 获取短信验证码
wait 1
server sms
