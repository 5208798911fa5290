# After a practice set is handed in, the report shows the count right, "共5道" and the time; number 3
# opens the analysis of all questions at 3 / 5 (a question with no analysis); its star sends that
# question's id; a second "全部解析" reads the kept analyses without asking the server again.
# One of the five is answered rightly (the first), so the report's count reads 1.
# expect-output: > screen\nJieXiViewController\n(  button [^\n]*\n)+  text "1"\n  text "答对"\n  text "道"\n  text "共5道"\n  text "答题时间:"\n  text "00:0[0-9]"\n
# expect-output: > screen\nAllJieXi\n(  button [^\n]*\n)+  text "第一章 金融市场体系"\n  text "3"\n  text "/ 5"\n  text "金融市场最基本的功能是（　　）。"\n
# expect-output: served AppQuestionBank.asmx/SetUserQuesCollect UserId=10001 QuestPKID=500003
# expect-output: > served AppQuestionBank.asmx/GetTestPaperUserAnswerInfo\nserved AppQuestionBank.asmx/GetTestPaperUserAnswerInfo [^\n]*\n> 
press intro1@2x.png
tap 我的
press my_course.png
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
# 我的题库
tap #1
expect 请先选择题目类别~
alert 确定
expect 选择类别
# The drop-down lists the followed projects and the add item, which opens the chooser.
press drapdown_icon@2x.png
press plus@2x.png
expect 所有科目
# Follow CFA一级, then save.
tap CFA一级
tap 保存科目
expect CFA一级
tap 证券从业
expect 预测分
expect 金融市场基础知识（上）
tap 金融市场基础知识（上）
expect 第一章 金融市场体系
press 2 doing_exercise_icon@2x.png
expect / 5
tap A
wait 1
tap A
tap C
drag 250,400 80,400
tap D
wait 1
tap B
press answer_sheet_icon@2x.png
expect 答题卡
tap 提交查看结果
expect 你还有题目未做完，确定交卷吗？
alert 确定
expect 全部解析
screen
tap 3
wait 1
screen
expect / 5
expect 错误。
press favorite@2x.png
wait 1
back
expect 共5道
tap 全部解析
wait 1
expect / 5
expect 按照金融资产的交易期限划分，金融市场可以分为（　　）。
served AppQuestionBank.asmx/SetUserQuesCollect
served AppQuestionBank.asmx/GetTestPaperUserAnswerInfo
back
back
