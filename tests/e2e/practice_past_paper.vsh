# A past paper opened from the more-functions menu resumes at its last answered question with its
# saved answers shown, and its countdown runs.
press intro1@2x.png
tap 我的
press my_course.png
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
tap #1
alert 确定
press drapdown_icon@2x.png
tap 证券从业
expect 金融市场基础知识（上）
# The more button opens the menu of the project.
press more_items_icon@2x.png
expect 更多证券市场基础知识
expect 真题试卷
tap 真题试卷
expect 2023年6月证券从业《金融市场基础知识》真题
# The paper handed in halfway: it opens at question 3 of 10, with its countdown of two hours.
tap 2023年6月证券从业《金融市场基础知识》真题
expect / 10
expect 2:0:0
wait 2
expect 1:59:58
