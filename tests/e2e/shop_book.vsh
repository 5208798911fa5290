# A book of the mall's new books: shared, two copies put into the cart (the badge counts one more
# book), two copies bought at once; the same book added again from the hot sellers is refused.
# expect-output: served ClassService\.asmx/AddToShoppingCart StudentID=10001 ProductID=20002 ProductNum=2 ProductType=C 
# expect-output: served ClassService\.asmx/SubmitBuy StudentID=10001 ProductID=20002\.2 SystemName=来自iOS 
# expect-output: > screen\nResumeOrderViewController\n
# expect-output: > press shop_jiahao\n> screen\nShopMallDetailViewController\n
# expect-output:   text "4"\n
# expect-output: > tap 加入购物车\n> screen\nShopMallDetailViewController\n
# expect-output:   text "5"\n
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
expect 库 存183件
press shareZB.png
share ok
expect 分享成功
alert 确定
press shop_jiahao
screen
tap 加入购物车
screen
served ClassService.asmx/AddToShoppingCart
tap 一键购买
served ClassService.asmx/SubmitBuy
screen
back
back
drag 160,500 160,100
drag 160,500 160,100
expect 证券从业资格考试教材：证券市场基本法律法规
press 加入购物车
expect 购物车中已存在该书籍，请勿重复添加
alert 确定
