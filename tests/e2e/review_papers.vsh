# 张三 opens the review lists from the question bank's more menu: the daily list by year-month; a past
# paper not started, which opens with its countdown; a submitted past paper's strip, its report
# (count, total, time) and the analysis of all questions; then "重新答题", which opens the paper only
# once the server has started the new attempt: at question 1 of 10, none of the former answers kept.
# expect-output: > screen\nTextPaperViewController\n(  [^\n]*\n)*  text "1:59:59"\n(  [^\n]*\n)*  text "2023年9月证券从业《金融市场基础知识》真题"\n  text "1"\n  text "/ 10"\n
# expect-output: > served AppQuestionBank.asmx/SetTestPaperNew\nserved AppQuestionBank.asmx/SetTestPaperNew UserId=10001 TestPPKID=700001\n($|> )
press intro1@2x.png
tap 我的
tap 点此登录
wait 1
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
tap 发现
tap 题库
wait 1
alert 确定
press drapdown_icon@2x.png
wait 1
tap 证券市场基础知识
wait 1
press more_items_icon@2x.png
tap 每日一题
wait 1
expect 2024年06月
expect 平均正确率
back
tap 真题试卷
wait 1
expect 正确率: 0%, (平均: 60%)
tap 2022年12月证券从业《金融市场基础知识》真题
expect 1:30:0
wait 2
expect 1:29:58
back
alert 确定
tap 2023年9月证券从业《金融市场基础知识》真题
expect 重新答题
tap 查看报告
wait 1
expect 共10道
expect 45:12
tap 全部解析
wait 1
expect / 10
expect 正确。
expect (来自: 名师解析)
back
tap 错误解析
wait 1
expect /10
expect 错误。
back
back
expect 查看报告
tap 重新答题
wait 1
screen
served AppQuestionBank.asmx/SetTestPaperNew
