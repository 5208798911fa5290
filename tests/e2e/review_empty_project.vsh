# A project without daily or monthly papers: both lists say so in an alert and stay usable.
tap @160,507
tap 我的
tap @52,292
tap @160,123
type zhangsan
tap @160,171
type 123456
tap 登录
wait 1
tap #1
alert 确定
tap @195,45
tap 银行业法律法规与综合能力
wait 1
tap @300,45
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
