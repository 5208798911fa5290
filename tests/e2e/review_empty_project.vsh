# A project without daily or monthly papers: both lists say so in an alert and stay usable.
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
tap 银行业法律法规与综合能力
wait 1
press more_items_icon@2x.png
tap 每日一题
wait 1
expect 该科目下的试题尚未更新
alert 确定
back
tap 每月一测
wait 1
expect 该科目下的试题尚未更新
alert 确定
back
expect 错题浏览
