# A book bought at once from the book detail is reviewed with the student's default address,
# confirmed and paid: the provider's notice is verified by the server, the paid notice names the same
# order number, and the order list shows the order paid. A cancelled payment first says so and leaves
# "确认支付" working.
# expect-output: served ClassService\.asmx/ConfirmOrder StudentID=10001 OrderID=[0-9]+ AddressID=40001 \(signed\)
# expect-output: served / payment notice out_trade_no=(VT[0-9]+) total_fee=59\.60 \(verified\)
# expect-output: served ClassService\.asmx/SetOrderOKByOrderNum OrderNum=VT[0-9]+ \(signed\)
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
expect 资料接收地址
expect 北京市海淀区中关村大街27号1203室
expect ￥59.60
tap 下一步
expect 确认订单
expect 张三
tap 确认支付
expect 支付宝
# A tap on the dim cover off the pay sheet cancels the payment: the point, beside the sheet, is the subject.
tap @20,100
tap 确认支付
pay 6001
tap 支付宝
expect 支付失败
alert 确定
served ClassService.asmx/SetOrderOKByOrderNum
tap 确认支付
tap 支付宝
expect 我的订单
expect 已付款
served ClassService.asmx/ConfirmOrder
served /
served ClassService.asmx/SetOrderOKByOrderNum
