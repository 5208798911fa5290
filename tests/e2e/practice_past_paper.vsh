# A past paper opened from the more-functions menu resumes at its last answered question with its
# saved answers shown, and its countdown runs.
tap @160,507
tap 我的
tap @52,292
tap @160,123
type zhangsan
tap @160,171
type 123456
tap 登录
wait 1
tap #1
alert 确定
tap @195,45
tap @60,106
expect 金融市场基础知识（上）
# The more button opens the menu of the project.
tap @300,45
expect 更多证券市场基础知识
expect 真题试卷
tap @160,114
expect 2023年6月证券从业《金融市场基础知识》真题
# The paper handed in halfway: it opens at question 3 of 10, with its countdown of two hours.
tap @160,169
expect / 10
expect 2:0:0
wait 2
expect 1:59:58
