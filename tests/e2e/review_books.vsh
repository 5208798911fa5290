# "错题练习" starts a set of the subject's wrong questions from the server; "收藏题目" opens the
# analyses of the favourites, a six-option question among them.
# expect-output: served AppQuestionBank.asmx/GetWrongQuestionTest [^\n]*100001
# expect-output: > screen\nJieXiFavorites\n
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
tap 错题练习
wait 1
expect 4道
press doing_exercise_icon@2x.png
wait 1
expect / 4
expect (多选题)
expect 下列属于货币市场的有（　　）。
served AppQuestionBank.asmx/GetWrongQuestionTest
back
expect 您确定要退出答题吗
alert 确定
back
tap 收藏题目
wait 1
expect 金融市场基础知识（下）
press 2 see_icon@2x.png
wait 1
screen
expect 专项练习 (金融市场基础知识（下）)
expect / 1
expect 股票的特征包括（　　）。
expect 偿还性
expect F
back
expect 收藏题目
