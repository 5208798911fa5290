# The classes a student bought with their progress, a class's courses under its pie, a course's
# chapters and lessons, and a lesson whose video is not out yet.
# expect-output: > screen\nMyClassViewController\n(  [^\n]*\n)*  text "18%"\n(  [^\n]*\n)*  button "继续学习"\n(  [^\n]*\n)*  button "开始学习"
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press my_course.png
wait 1
screen
tap 2024年证券从业资格考试全程班
wait 1
expect 学习进度超过全班35%的学员
expect 第二节 全球金融体系
tap 金融市场基础知识
wait 1
expect 金融市场体系
expect 第一节 金融市场概述
tap 第二节 中国的多层次资本市场
wait 1
expect 此课程尚未更新，更多课程敬请期待！
alert 确定
back
wait 1
back
wait 1
expect 我的课程
