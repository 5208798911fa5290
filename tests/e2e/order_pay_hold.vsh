# Seeded unpaid orders paid through "去付款" of the order list. The first (1234567.89) is held by the
# payment application until its result comes back by URL (URLs of another scheme or host change
# nothing); its notice carries the amount to the cent.
# The second (12.5, a description with a double quote) is paid at once, its fee written 12.50.
# expect-output: > tap 支付宝\n> screen\nSubmitOrderViewController\n
# expect-output: served / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(verified\)
# expect-output: served / payment notice out_trade_no=VT202406021420080003 total_fee=12\.50 \(verified\)
# expect-output: served ClassService\.asmx/SetOrderOKByOrderNum OrderNum=VT202406031105450004 \(signed\)\nserved ClassService\.asmx/SetOrderOKByOrderNum OrderNum=VT202406021420080003 \(signed\)
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
tap 发现
tap 书籍
expect 新书推荐
press class_detail_moreList
tap 我的订单
expect 未付款
tap 去付款
expect 确认订单
expect ￥1234567.89
tap 确认支付
pay hold
tap 支付宝
screen
openurl evilapp://anything/?resultStatus=9000
openurl alisdkdemo://evil/?resultStatus=9000
expect 确认订单
openurl alisdkdemo://safepay/?resultStatus=9000&memo=
expect 我的订单
back
expect 确认订单
back
expect 我的订单
tap 去付款
expect "限时体验"
expect ￥12.5
tap 确认支付
tap 支付宝
expect 我的订单
served /
served ClassService.asmx/SetOrderOKByOrderNum
