# The practice history pulls its next pages one by one; back from a paper shows page 1 afresh, from
# the top, and the next pull asks for page 2 again.
# expect-output: served AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=1\nserved AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=2\nserved AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=3\nserved AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=1\nserved AppQuestionBank.asmx/GetUserTestHistoryByPage UserID=10001 Pro=1401 Page=2\n($|> )
# expect-output: > alert 确定\n> screen\nPracticeHistoryViewController\n(  [^\n]*\n)*  text "练习历史"\n  text "每日一题（6月5日）"\n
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
press more_items_icon@2x.png
tap 练习历史
wait 1
expect 2023年9月证券从业《金融市场基础知识》真题
expect 正确率: 70.00%
pull up
wait 1
pull up
wait 1
# A paper started and not handed in opens where it was left, its clock counting up.
tap 2023年6月证券从业《金融市场基础知识》真题
expect 下列不属于机构投资者的是（　　）。
expect 00:00
back
alert 确定
screen
pull up
wait 1
served AppQuestionBank.asmx/GetUserTestHistoryByPage
