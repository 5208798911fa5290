# The live detail, opened from a latest live of the live home after signing in: booking shows the
# server's message under "提示", which is gone two seconds later while the button reads "已预约";
# sharing answers "分享成功" or "分享失败"; a recommended live replaces the content in the same
# screen, its clock texts written as the server writes them.
# expect-output: > wait 2\n> screen\nLiveDetailViewController\n(  [^\n]*\n)*  button "已预约"\n(  [^\n]*\n)*> share ok
# expect-output: > tap CFA二级权益估值专题\n> screen\nLiveDetailViewController\n[^>]*text "CFA二级权益估值专题"[^>]*button "立即预约"
drag 300,300 20,300
press intro2@2x.png
tap 直播
tap 立即预约
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
# The latest live's row: its texts are a running countdown and a title the featured live repeats.
tap @60,480
# The detail's title reads "&amp;" as a blank, as its lecturer line does.
expect CFA一级固定收益 衍生品速览
tap 立即预约
expect 提示
expect 预约成功，请准时参加
wait 2
screen
share ok
press shareZB.png
expect 分享成功
alert 确定
share fail
press shareZB.png
expect 分享失败
alert 确定
drag 160,500 160,100
drag 160,500 160,100
drag 160,500 160,100
expect 相关推荐
tap CFA二级权益估值专题
screen
