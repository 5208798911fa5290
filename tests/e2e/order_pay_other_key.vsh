# Payments signed with a key of the merchant's own, while the stand-in server holds another public
# key: the provider's notice is refused, so after the payment the order list still offers to pay it.
# merchant-key: another.pem
# expect-output: served / payment notice out_trade_no=VT202406021420080003 total_fee=12\.50 \(payment notice refused: signature not verified\)
# expect-output: served ClassService\.asmx/SetOrderOKByOrderNum OrderNum=VT202406021420080003 \(signed\)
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
served /
served ClassService.asmx/SetOrderOKByOrderNum
press 2 去付款
expect ￥12.5
