# A student without addresses buys a book at once: the review offers "新增地址"; the form refuses a
# number outside the school's ranges, then saves; the review shows the new address, and the order is
# confirmed with it, paid, its notice verified and the order list shows it paid.
# expect-output: > expect 请输入正确的手机号码\n
# expect-output: served ClassService\.asmx/ConfirmOrder StudentID=10003 OrderID=[0-9]+ AddressID=[0-9]+ \(signed\)
# expect-output: served / payment notice out_trade_no=VT[0-9]+ total_fee=59\.60 \(verified\)
# expect-output: served ClassService\.asmx/SetOrderOKByOrderNum OrderNum=VT[0-9]+ \(signed\)
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type wangfang
tap 密码
type wf888888
tap 登录
wait 1
tap 发现
tap 书籍
expect 新书推荐
press 证券从业资格考试教材：证券市场基本法律法规
tap 一键购买
expect 新增地址
tap 新增地址
press 收货人姓名
type 王芳
press 手机号码
type 17012345678
press 详细地址
type 杭州市西湖区文三路90号
press 邮箱
type wf@example.com
press 邮编
type 310012
tap 添加
expect 请输入正确的手机号码
alert 确定
press 手机号码
erase
type 13700001111
tap 添加
expect 提交订单
expect 杭州市西湖区文三路90号
tap 下一步
tap 确认支付
tap 支付宝
expect 已付款
served ClassService.asmx/ConfirmOrder
served /
served ClassService.asmx/SetOrderOKByOrderNum
