# An order is paid once. A book bought at once is confirmed and paid; back from the order list, its
# confirmation's "确认支付" says the order is paid, confirms nothing and opens no pay sheet. A new confirmation of the same
# order, from the review, gets as far as the payment application, which refuses an order it has paid;
# the school holds it paid, so the student is not told it failed: the order list shows it paid. The
# server is told of one payment only.
# expect-output: > served ClassService\.asmx/ConfirmOrder\nserved ClassService\.asmx/ConfirmOrder [^\n]*\n> 
# expect-output: > served /\nserved / payment notice out_trade_no=VT[0-9]+ total_fee=59\.60 \(verified\)\n> 
# expect-output: > served ClassService\.asmx/SetOrderOKByOrderNum\nserved ClassService\.asmx/SetOrderOKByOrderNum [^\n]*\n> 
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
press 证券从业资格考试教材：证券市场基本法律法规
tap 一键购买
expect 提交订单
tap 下一步
expect 确认订单
tap 确认支付
tap 支付宝
expect 我的订单
expect 已付款
# Back on the confirmation of the paid order: "确认支付" says it is paid.
back
expect 确认订单
tap 确认支付
expect 该订单已付款
alert 确定
served ClassService.asmx/ConfirmOrder
# A new confirmation of the same order: the payment application refuses it.
back
expect 提交订单
tap 下一步
expect 确认订单
tap 确认支付
tap 支付宝
expect 我的订单
expect 已付款
back
expect 确认订单
served ClassService.asmx/SetOrderOKByOrderNum
served /
expect 确认订单
