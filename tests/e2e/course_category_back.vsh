# A course detail reached through the hub, a category page and one of its open classes goes back to
# the category page, the second screen of the stack.
# expect-output: > back\n> screen\nTypeViewController
drag 300,300 20,300
press intro2@2x.png
expect 发现
tap #1
expect 最新公开课
tap CFA一级全程班
expect 课程详情
expect CFA一级全程班
back
screen
