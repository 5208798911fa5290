# The wrong-question tree opens level by level down to the knowledge points; a row's button opens
# the analyses of its questions, and circle 3 of the answer sheet brings back page 3.
# expect-output: > screen\nJieXiFourError\n(  button [^\n]*\n)+  text "专项练习 \(金融市场基础知识（上）\)"\n  text "3"\n  text "/ 4"\n  text "国际货币基金组织的主要职责是（　　）。"\n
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
tap 错题浏览
wait 1
expect 4道
tap 金融市场基础知识（上）
wait 1
expect 第二章 中国的金融体系与多层次资本市场
tap 第一章 金融市场体系
wait 1
expect 第二节 全球金融体系
tap 第一节 金融市场概述
wait 1
expect 金融市场的概念与分类
expect 金融市场的功能
# The subject row's button: its four wrong questions.
press see_icon@2x.png
wait 1
expect 专项练习 (金融市场基础知识（上）)
expect / 4
expect 下列属于货币市场的有（　　）。
press answer_sheet_icon@2x.png
expect 答题卡
tap #2
wait 1
screen
back
expect 错题浏览
