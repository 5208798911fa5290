# Losing the network shows the no-network alert and asks for the switch again, whose reply rebuilds
# the root (back on the welcome pages of this first run); cellular shows its own warning.
# expect-output: alert OK\n> screen\nWelcomeViewController
press intro1@2x.png
expect 发现
net none
expect 当前没有网络连接哦!
alert OK
screen
net cellular
expect 建议您在wifi下使用哦!
alert OK
net wifi
screen
