# On a taller screen, a past paper not started is opened from the list, and its answer sheet shows
# 提交查看结果 clear of the tab bar: a finger on its lower part, where the bar stood, hands the paper in
# (after the warning about the undone questions). Back at the questions of the paper handed in, letters change nothing and send
# nothing, whether reached from the report or through the sheet opened again. Leaving the paper, the
# list is shown without the tab bar.
# veltaro-args: --screen 414x736
# expect-output: > served AppQuestionBank.asmx/GetTestPaperAnsSingle\nserved AppQuestionBank.asmx/GetTestPaperAnsSingle: nothing\n
# expect-output: > tree\nWindow[^\n]*\n(  [^\n]*\n)*      TabBar \(0,736 414x49\)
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
tap 真题试卷
wait 1
tap 2022年12月证券从业《金融市场基础知识》真题
expect / 10
press answer_sheet_icon@2x.png
expect 答题卡
# 提交查看结果 is (20, 659.3) 374 × 46; a tab bar shown would be (0, 687) 414 × 49.
tap @207,700
alert 确定
expect 全部解析
back
back
expect / 10
tap A
tap B
press answer_sheet_icon@2x.png
tap 1
tap C
served AppQuestionBank.asmx/GetTestPaperAnsSingle
back
alert 确定
expect 真题试卷
tree
