# A payment whose notice the home cannot keep (nothing can be written in Library, as on a full disk)
# and whose answer is lost (the connection drops after the notice went out): the site may have taken
# it, so the payment is not undone and the student is told the result is being confirmed, never
# "支付失败". The notice is sent again from memory a moment later and taken: the order list shows the
# order paid.
# home-file: Library
# expect-output: > screen\nShoppingCartViewController\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  text "订单编号:"\n  text "VT202406031105450004"\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  [^\n]*\n  button "进入班级"\n  text "实付款:"\n  text "￥1234567\.89"\n  text "已付款"\n
# expect-output: > served /\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(answered by a fault\)\nserved / payment notice out_trade_no=VT202406031105450004 total_fee=1234567\.89 \(verified\)\n> 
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
server fault / dropped_connection
tap 去付款
expect ￥1234567.89
tap 确认支付
tap 支付宝
expect 支付结果确认中
alert 确定
expect 确认订单
wait 3
served /
back
expect 我的订单
screen
