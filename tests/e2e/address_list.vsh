# The address list from the review's "更改": the default moves to the second address and "完成" sends
# it; the second address is edited, a third added from the list (manage mode outlasts the form) and
# deleted again; a tap on the first address sets it on the order, and the review shows it.
# expect-output: served ClassService\.asmx/SetShoppingAddressDefault StudentID=10001 AddressID=40002 \(signed\)
# expect-output: served ClassService\.asmx/EditShoppingAddress StudentID=10001 AddressID=40002 SetName=张三丰 
# expect-output: > screen\nOrderAdressViewController\n  button [^\n]*\(0,0 64x64\)\n  text "选择收货地址"\n  button "完成"\n(  [^\n]*\n)*  button "广州市天河区天河路208号"\n
# expect-output: served ClassService\.asmx/DeleteShoppingAddress StudentID=10001 AddressID=40004 \(signed\)
# expect-output: served ClassService\.asmx/SetOrderAddress StudentID=10001 AddressID=40001 OrderID=[0-9]+ \(signed\)
# expect-output: > screen\nResumeOrderViewController\n(  [^\n]*\n)*  text "北京市海淀区中关村大街27号1203室"\n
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
expect 北京市海淀区中关村大街27号1203室
tap 更改
expect 选择收货地址
tap 管理
press 2 设为默认地址
tap 完成
served ClassService.asmx/SetShoppingAddressDefault
tap 管理
press 2 编辑
expect 保存
press 收货人姓名
erase
type 张三丰
drag 20,450 21,450
tap 保存
expect 选择收货地址
served ClassService.asmx/EditShoppingAddress
expect 张三丰
tap 新增地址
press 收货人姓名
type 李明
press 手机号码
type 13912345678
drag 20,450 21,450
press 详细地址
type 广州市天河区天河路208号
drag 20,450 21,450
press 邮编
type 510620
drag 20,450 21,450
press 邮箱
type liming@example.com
drag 20,450 21,450
tap 添加
expect 广州市天河区天河路208号
screen
press 3 删除
served ClassService.asmx/DeleteShoppingAddress
tap 完成
tap 北京市海淀区中关村大街27号1203室
served ClassService.asmx/SetOrderAddress
expect 提交订单
screen
