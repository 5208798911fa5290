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
tap B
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
call TKHTTPManager GetQuestionTestIdNumInfoWithUserId 10001 700033
call TKHTTPManager GetTestPaperAnswerCardWithUserId 10001 700033
