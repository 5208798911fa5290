# Signed out, a hot seller's cart button presents the sign-in; once signed in the same tap adds the
# book. A category's books page to their end; a row opens the book.
# expect-output: > press 加入购物车\n> screen\nPersonViewController\n
# expect-output: served ClassService\.asmx/AddToShoppingCart StudentID=10001 ProductID=20002 ProductNum=1 ProductType=C 
# expect-output: served BookService\.asmx/GetBookListByPage ProID=1 Page=3 
press intro1@2x.png
tap 书籍
expect 新书推荐
drag 160,500 160,100
drag 160,500 160,100
press 加入购物车
screen
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press 加入购物车
expect 视频课程
served ClassService.asmx/AddToShoppingCart
back
drag 160,100 160,500
drag 160,100 160,500
tap 证券从业
expect 证券从业资格考试教材：金融市场基础知识
pull up
pull up
pull up
expect 已经是全部信息
alert 确定
served BookService.asmx/GetBookListByPage
tap 证券从业资格考试教材：金融市场基础知识
expect 库 存200件
