# The daily list: its first page grouped by year-month, newest first. Of the handed-in papers on it,
# 6月5日 was answered rightly ("100.00%", the right mark), 6月4日 wrongly ("0.00%", the wrong mark) and
# 6月3日 rightly with its rate written "100%" by an older server (no mark). A handed-in row opens its
# strip; the report of 6月3日; back on the list, a fresh first page with no strip open; "重新答题"
# opens the paper at once, which shows the new attempt once it is made. The view tree shows the marks
# by their picture names.
# expect-output: ImageView \(20,38 16x16\)\n *Label \(55,15 220x20\) "每日一题（6月3日）"
# expect-output: ImageView \(20,38 16x16\) \[error2@3x.png\]\n *Label \(55,15 220x20\) "每日一题（6月4日）"
# expect-output: ImageView \(20,38 16x16\) \[right@2x.png\]\n *Label \(55,15 220x20\) "每日一题（6月5日）"
# expect-output: > screen\nJieXiViewController\n(  button [^\n]*\n)+  text "1"\n  text "答对"\n  text "道"\n  text "共1道"\n
# expect-output: > back\n> screen\nDayExamViewController\n(  [^\n]*\n)*  text "每日一题（6月3日）"\n  text "参与: 371"\n  text "平均正确率: 60.11%"\n  text "\(02\)"\n
# expect-output: served AppQuestionBank.asmx/SetTestPaperNew UserId=10001 TestPPKID=700019\n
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
tap 每日一题
wait 1
expect 2024年06月
expect 每日一题（6月6日）
expect 每日一题（6月1日）
expect 2024年05月
tree
tap 每日一题（6月3日）
expect 重新答题
tap 查看报告
wait 1
screen
back
screen
tap 每日一题（6月5日）
tap 重新答题
wait 1
expect 下列不属于机构投资者的是（　　）。
expect / 1
served AppQuestionBank.asmx/SetTestPaperNew
