# An order the payment application has paid is not paid again after a relaunch. Signed with a key the
# stand-in server does not hold, the provider's notice is refused and the order list still offers to
# pay the order; after a relaunch over the same home its payment ends in "支付失败", and the server is
# sent one notice only.
# merchant-key: another.pem
# expect-file: Library/PaymentPaidOrders.plist
# expect-output: > served /\nserved / payment notice out_trade_no=VT202406021420080003 total_fee=12\.50 \(payment notice refused: signature not verified\)\n> 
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
expect 支付失败
alert 确定
served /
expect 确认订单
