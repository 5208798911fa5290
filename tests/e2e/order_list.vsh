# The order list from the mall's menu: the unpaid books with "去付款", the paid course with "进入班级",
# which opens the course; the course's back arrow leaves the order list too, back on the mall. Each
# product shows one piece's price after "单价:" (two copies of 22.40 are 44.80 of the order's 104.40).
# expect-output: text "证券从业考点速记手册"\n  text "单价:"\n  text "22.40"\n(  [^\n]*\n)*  text "￥104.40"
# expect-output: served ClassService\.asmx/GetAllShoppingOrder StudentID=10001 
# expect-output: > back\n> screen\nShopMallMainViewController\n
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
expect 我的订单
expect 未付款
expect 去付款
served ClassService.asmx/GetAllShoppingOrder
drag 160,500 160,100
screen
drag 160,500 160,100
drag 160,500 160,100
expect 已付款
tap 进入班级
expect 课程详情
back
screen
