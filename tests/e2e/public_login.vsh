# A first launch whose switch answers "0" signs the shared account in silently: the student id is
# stored, the student still counts as signed out, and the welcome pages are what shows.
# veltaro-args: --switch-status 0
# expect-output: access_token=10005
# expect-output: login=NO
# expect-output: status=0
# expect-output: name=公开课学员
defaults access_token
defaults login
defaults status
defaults name
screen
# expect-output: name=公开课学员\n> screen\nWelcomeViewController
# The student then signs in himself; a network change asks the switch again, whose "0" no longer
# counts for him: he stays signed in, in the normal mode, and the shared account does not come back.
# expect-output: > net wifi\n> defaults access_token\naccess_token=10001\n> defaults login\nlogin=YES\n> defaults status\nstatus=1\n> screen\nUserInfoViewController
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
expect 张三
net none
alert OK
net wifi
defaults access_token
defaults login
defaults status
screen
