# A seeded unpaid order paid from the order list: "去付款" opens its confirmation, which takes the
# student's default address; the payment ends on a new order list showing the order paid, its course
# now offering "进入班级".
# expect-output: served ClassService\.asmx/ConfirmOrder StudentID=10001 OrderID=50004 AddressID=40001 \(signed\)
# expect-output: served / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(verified\)
# expect-output: served ClassService\.asmx/SetOrderOKByOrderNum OrderNum=VT202406031105450004 \(signed\)
# expect-output: > screen\nShoppingCartViewController\n  button [^\n]*\(0,0 64x64\)\n  text "我的订单"\n  button \[arrow@2x\.png\]\n  text "订单编号:"\n  text "VT202406031105450004"\n(  [^\n]*\n)*  button "进入班级"\n  text "实付款:"\n  text "￥1234567\.89"\n  text "已付款"\n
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
expect 北京市海淀区中关村大街27号1203室
tap 确认支付
tap 支付宝
expect 已付款
screen
expect 我的订单
served /
served ClassService.asmx/SetOrderOKByOrderNum
served ClassService.asmx/ConfirmOrder
