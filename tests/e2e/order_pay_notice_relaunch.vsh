# The provider's notice of a payment made through "去付款" is refused while the school's site fails
# (a 500 on every notice), and keeps being refused after two more tries. It is kept in the home: after
# a relaunch the order is still unpaid on the server. Once the site works, a new payment of it charges
# nothing: the kept notice is sent at once and taken, and the order list shows the order paid, the
# server having been sent one notice it believed.
# expect-file: Library/PaymentPaidOrders.plist
# expect-no-file: Library/PaymentNotices.plist
# expect-output: > served /\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(answered by a fault\)\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(answered by a fault\)\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(answered by a fault\)\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(verified\)\n> 
# expect-output: > screen\nShoppingCartViewController\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  text "订单编号:"\n  text "VT202406031105450004"\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  button "进入班级"\n  text "实付款:"\n  text "￥1234567\.89"\n  text "已付款"\n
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
server fault / http_500 sticky
tap 去付款
expect ￥1234567.89
tap 确认支付
tap 支付宝
expect 我的订单
wait 10
relaunch
server clear /
tap 书籍
press class_detail_moreList
tap 我的订单
tap 去付款
expect ￥1234567.89
tap 确认支付
tap 支付宝
expect 我的订单
wait 3
served /
screen
