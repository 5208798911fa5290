# Sign-out from the hub after a look at the cart in the discovery tab: login "NO", no pro, no
# access_token, the mine tab signed out and the discovery tab on its hub; the mall's "加入购物车" then
# presents the sign-in screen, and nothing reaches the server in the old student's name.
# expect-output: > served ClassService\.asmx/GetShoppingCartArr\nserved ClassService\.asmx/GetShoppingCartArr StudentID=10001 \(signed\)\n>
# expect-output: > defaults login\nlogin=NO\n> defaults pro\npro=\(null\)\n> defaults access_token\naccess_token=\(null\)\n
# expect-output: > screen\nFoundViewController\n
# expect-output: > screen\nPersonViewController\n
# expect-output: > served ClassService\.asmx/AddToShoppingCart\nserved ClassService\.asmx/AddToShoppingCart: nothing\n
press intro1@2x.png
tap 我的
press my_course.png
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
tap 购物车
expect 会计从业零基础入门班
back
back
expect 发现
tap 我的
press set.png
wait 1
tap 退出登录
expect 你确定要退出吗？
alert 确定
wait 1
expect 点此登录
defaults login
defaults pro
defaults access_token
tap 发现
screen
tap 书籍
expect 新书推荐
drag 160,450 160,100
press 加入购物车
wait 1
screen
served ClassService.asmx/GetShoppingCartArr
served ClassService.asmx/AddToShoppingCart
