# A list scrolled further than its own height (the course list, 464 points high, scrolled by about 600)
# is still on the screen: pull up finds its footer, and the last page has been loaded already.
# expect-output: > screen\nClassRecomViewController\n(  [^\n]*\n)*> pull up\n> expect 已经是全部信息\n
press intro1@2x.png
tap 课程
expect 全部
pull up
pull up
drag 160,500 160,100
drag 160,300 160,100
screen
pull up
expect 已经是全部信息
