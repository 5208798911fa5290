# Every built screen once: the welcome pages, both tabs, sign-in, registration, password recovery,
# then signed in the mine tab's features and the personal centre.
tap @160,507
tap 我的
tap 点此登录
wait 1
tap 立即注册
wait 1
back
wait 1
tap 忘记密码
wait 1
back
wait 1
tap @160,123
type zhangsan
tap @160,171
type 123456
tap 登录
wait 1
tap @52,292
wait 1
back
wait 1
tap @159,292
wait 1
alert 0
wait 1
back
wait 1
tap @266,292
wait 1
back
wait 1
tap @266,416
wait 1
back
wait 1
tap 发现
wait 1
