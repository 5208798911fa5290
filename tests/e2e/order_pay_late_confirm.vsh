# 确认支付 while the server holds the confirmation, then back to the order review before it answers:
# the late confirmation lays no pay sheet and no cover over the review, whose 下一步 opens the
# confirmation again; there 确认支付 opens its own sheet and the order is paid.
# expect-output: > server clear\n> wait 20\n> screen\nResumeOrderViewController\n(  [^\n]*\n)*  button "下一步"\n> tap 下一步\n
# expect-output: > served ClassService\.asmx/ConfirmOrder\nserved ClassService\.asmx/ConfirmOrder StudentID=10001 OrderID=[0-9]+ AddressID=40001 \(signed\)\nserved ClassService\.asmx/ConfirmOrder StudentID=10001 OrderID=[0-9]+ AddressID=40001 \(signed\)\n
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
expect 资料接收地址
tap 下一步
expect 确认订单
server fault ClassService.asmx/ConfirmOrder delay sticky
tap 确认支付
back
expect 资料接收地址
server clear
wait 20
screen
tap 下一步
expect 确认订单
tap 确认支付
tap 支付宝
expect 我的订单
expect 已付款
served ClassService.asmx/ConfirmOrder
