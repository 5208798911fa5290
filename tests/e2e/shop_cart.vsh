# The signed-in student's cart from the mine tab: a course of 128.50 and a book of 30 ticked come to
# 158.50; two of three books ticked are deleted after the question, both ids sent in row order; a
# course alone is nothing to order; the ticked book is ordered alone and its review opens.
# expect-output: served ClassService\.asmx/DeleteShoppingCart StudentID=10001 ShopingCartID=30002,30006 
# expect-output: served ClassService\.asmx/SubmitOrders StudentID=10001 ShopingCartID=30003 SystemName=来自iOS 
# expect-output: > screen\nResumeOrderViewController\n
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press my_qusetion.png
expect 会计从业零基础入门班
# The second course (128.50), then, further down, the third book (30).
press 3 框_30x30
drag 160,400 160,150
press 4 框_30x30
expect ￥158.50
drag 160,150 160,450
press 框勾_30x30
drag 160,400 160,150
press 2 框_30x30
expect ￥85
press order_delete.png
expect 是否删除2项书籍
alert 确定
served ClassService.asmx/DeleteShoppingCart
expect 证券从业历年真题与全真模拟试卷
drag 160,150 160,450
press 2 框_30x30
tap 提交订单
expect 请选择结算的商品~
alert 确定
drag 160,400 160,150
press 3 框_30x30
tap 提交订单
served ClassService.asmx/SubmitOrders
screen
