# A first launch whose switch answers "1": the welcome pages, an enter button that answers at the same
# place on both pages, then the two tabs; a relaunch over the same home goes straight to the tabs.
# expect-output: > screen\nWelcomeViewController
# expect-output: relaunch\n> screen\nFoundViewController
screen
defaults login
defaults access_token
drag 300,300 20,300
press intro2@2x.png
expect 发现
expect 我的
screen
tap 我的
expect 点此登录
relaunch
screen
expect 发现
defaults firstLaunch
# expect-output: login=NO
# expect-output: access_token=\(null\)
# expect-output: firstLaunch=0
