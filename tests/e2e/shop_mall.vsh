# From an empty cart "立即前往" opens the book mall without a title. The grid shows the ninth category
# only when expanded; the hot sellers page up to the third page and then say so.
# expect-output: > screen\nShopMallMainViewController\n  button [^\n]*\(0,0 64x64\)\n  button \[class_detail_moreList\]\n
# expect-output: served BookService\.asmx/GetHotBookByPage Page=3 
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type wangfang
tap 密码
type wf888888
tap 登录
wait 1
press my_qusetion.png
expect 购物车空空如也，快去找心仪的课程吧!
tap 立即前往
expect 新书推荐
screen
tap 显示全部分类
expect 中级经济师
press living_more_up.png
pull up
pull up
served BookService.asmx/GetHotBookByPage
pull up
expect 已是全部热卖信息
alert 确定
