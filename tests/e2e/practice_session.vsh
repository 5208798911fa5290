# A signed-in student with no project chosen opens 我的题库 and is asked to choose one; follows a
# project in the chooser and saves; chooses a followed project in the drop-down and sees the predicted
# score and the subject tree; opens a subject and practises a chapter's five questions (single and
# multiple choice); opens the sheet, hands in after the warning about the undone question and lands
# on the report. The server then holds every answer with the letters chosen, and the time used.
# expect-output: "QuestionPKID":"500001"[^}]*"QuesUserAnswer":"B"
# expect-output: "QuestionPKID":"500002"[^}]*"QuesUserAnswer":"A、C、"
# expect-output: "QuestionPKID":"500003"[^}]*"QuesUserAnswer":"D"
# expect-output: "QuestionPKID":"500004"[^}]*"QuesUserAnswer":"B、"
# expect-output: "QuestionPKID":"500005"[^}]*"QuesUserAnswer":""
# expect-output: "TestTime":"00:0[0-9]"
tap @160,507
tap 我的
tap @52,292
tap @160,123
type zhangsan
tap @160,171
type 123456
tap 登录
wait 1
# 我的题库
tap #1
expect 请先选择题目类别~
alert 确定
expect 选择类别
# The drop-down lists the followed projects and the add item, which opens the chooser.
tap @195,45
tap @260,106
expect 所有科目
# Follow CFA一级, then save.
tap @60,120
tap 保存科目
expect CFA一级
tap @60,106
expect 预测分
expect 金融市场基础知识（上）
tap @100,270
expect 第一章 金融市场体系
tap @297,323
expect / 5
tap B
wait 1
tap A
tap C
drag 250,400 80,400
tap D
wait 1
tap B
tap @215,43
expect 答题卡
tap 提交查看结果
expect 你还有题目未做完，确定交卷吗？
alert 确定
expect 全部解析
call TKHTTPManager GetQuestionTestIdNumInfoWithUserId 10001 700033
call TKHTTPManager GetTestPaperAnswerCardWithUserId 10001 700033
