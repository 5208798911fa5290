# The cart badge counts only what the cart took. On the book detail the stepper goes down to "0";
# "加入购物车" then sends the quantity 0, the server refuses it with "请选择购买数量", and the badge
# keeps the four books of the student's cart (its count asked again). A quantity of one is taken and
# raises the badge to five.
# expect-output: > alert 确定\n> screen\nShopMallDetailViewController\n(  [^\n]*\n)*  text "0"\n(  [^\n]*\n)*  button "去结算"\n  text "4"\n> served
# expect-output: button "去结算"\n  text "5"\n
# expect-output: > served ClassService\.asmx/AddToShoppingCart\nserved ClassService\.asmx/AddToShoppingCart StudentID=10001 ProductID=[0-9]+ ProductNum=0 ProductType=C \(signed\)\n> 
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
expect 图书详情
press shop_jianhao
tap 加入购物车
expect 请选择购买数量
alert 确定
screen
served ClassService.asmx/AddToShoppingCart
press shop_jiahao
tap 加入购物车
screen
