# The practice history pulls its next pages one by one; back from a paper shows page 1 afresh.
# expect-output: served AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=1\nserved AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=2\nserved AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=3\n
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
tap @300,45
tap 练习历史
wait 1
expect 2023年9月证券从业《金融市场基础知识》真题
expect 正确率: 70.00%
pull up
wait 1
pull up
wait 1
served AppQuestionBank.asmx/GetUserTestHistoryByPage
