# A first launch: the student passes the welcome pages, signs in and opens a practice set. The network
# goes and comes back, as between Wi-Fi and cellular: the no-network alert shows and the switch is
# asked again, but its reply leaves him signed in on his practice set, with no welcome pages. A
# relaunch still finds him signed in; in that later run a network change leaves the open set too, and
# cellular shows its own warning.
# expect-output: > expect 当前没有网络连接哦!\n> alert OK\n> screen\nZhuanXiangTextController
# expect-output: > net wifi\n> defaults login\nlogin=YES\n> defaults access_token\naccess_token=10001\n
# expect-output: > relaunch\n> defaults login\nlogin=YES\n> defaults access_token\naccess_token=10001\n> screen\nFoundViewController
# expect-output: > net none\n> alert OK\n> screen\nZhuanXiangTextController
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
# 我的题库: choose a project, then practise five questions of a chapter.
tap #1
alert 确定
press drapdown_icon@2x.png
tap 证券从业
expect 预测分
tap 金融市场基础知识（上）
press 2 doing_exercise_icon@2x.png
expect / 5
net none
expect 当前没有网络连接哦!
alert OK
screen
net wifi
defaults login
defaults access_token
expect / 5
relaunch
defaults login
defaults access_token
screen
tap 我的
tap #1
expect 预测分
tap 金融市场基础知识（上）
press 2 doing_exercise_icon@2x.png
expect / 5
net cellular
expect 建议您在wifi下使用哦!
alert OK
net none
alert OK
screen
net wifi
expect / 5
