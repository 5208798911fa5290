# A seeded unpaid order paid through "去付款" while the school's site refuses the provider's notice
# once (a 500). The payment ends on the order list as paid by the payment application, the order
# still unpaid on the server; the notice is sent again seconds later and taken, and back on the first
# order list the order shows paid. Nothing is left owed in the home.
# expect-output: > screen\nShoppingCartViewController\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  text "订单编号:"\n  text "VT202406031105450004"\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  button "去付款"\n  text "实付款:"\n  text "￥1234567\.89"\n  text "未付款"\n
# expect-output: > served /\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(answered by a fault\)\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(verified\)\n> 
# expect-output: > screen\nShoppingCartViewController\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  text "订单编号:"\n  text "VT202406031105450004"\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  button "进入班级"\n  text "实付款:"\n  text "￥1234567\.89"\n  text "已付款"\n
# expect-no-file: Library/PaymentNotices.plist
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
server fault / http_500
tap 去付款
expect ￥1234567.89
tap 确认支付
tap 支付宝
expect 我的订单
screen
wait 3
served /
back
expect 确认订单
back
expect 我的订单
screen
