# An order the payment application has paid is not paid again after a relaunch. Signed with a key the
# stand-in server does not hold, the provider's notice is refused and the order list still offers to
# pay the order; after a relaunch over the same home paying it again charges nothing: the notice still
# owed is sent again at once (refused again), and the payment ends as the first did, on the order list.
# merchant-key: another.pem
# expect-file: Library/PaymentPaidOrders.plist
# expect-output: > served /\nserved / payment notice out_trade_no=VT202406021420080003 total_fee=12\.50 \(payment notice refused: signature not verified\)\nserved / payment notice out_trade_no=VT202406021420080003 total_fee=12\.50 \(payment notice refused: signature not verified\)\n> 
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
press 2 去付款
expect ￥12.5
tap 确认支付
tap 支付宝
expect 我的订单
relaunch
tap 书籍
press class_detail_moreList
tap 我的订单
press 2 去付款
expect ￥12.5
tap 确认支付
tap 支付宝
expect 我的订单
served /
expect 未付款
