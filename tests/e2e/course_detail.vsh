# A course's detail: the introduction page comes from the school's site, the price shows in
# public-login mode too. The class-type picker's 面授课程 shows the area row, asks the first area's
# sub-areas and loads the sub-area's class type; another sub-area is a class type of its own, and the
# dim area closes a picker without a choice. Signed out, 我要报班 opens the sign-in screen and makes no
# order; signed in, it makes one (signed) and opens 提交订单. 在线咨询 opens the consultation page;
# back returns to the course list.
# veltaro-args: --switch-status 0
# expect-output: served appvideo.html classtypeid=61201\n
# expect-output: > served ClassService.asmx/SubmitBuy\nserved ClassService.asmx/SubmitBuy: nothing
# expect-output: served ClassService.asmx/GetClassTypeAreaChild ClassID=6012 ClassTypeArea=北京
# expect-output: served ClassService.asmx/GetClassDetails ClassTypeID=61202\n
# expect-output: served ClassService.asmx/SubmitBuy StudentID=10001 ProductID=61203 SystemName=来自iOS \(signed\)\n> screen\nResumeOrderViewController
# expect-output: > back\n> screen\nClassRecomViewController
drag 300,300 20,300
press intro2@2x.png
expect 发现
tap 课程
tap CFA
tap CFA一级网课&面授直通班
expect 课程详情
expect 课程介绍视频
expect ￥5980.00
expect 2024-09-01至2025-08-31
served appvideo.html
tap 网络课程
tap 面授课程
expect 授课地区:
expect 北京
expect 海淀校区
expect ￥11800.00
served ClassService.asmx/GetClassTypeAreaChild
served ClassService.asmx/GetClassDetails
tap 海淀校区
expect 朝阳校区
# The dim area.
tap #5005
tap 海淀校区
tap 朝阳校区
expect ￥11600.00
tap 我要报班
expect 直接使用合作账号登录
served ClassService.asmx/SubmitBuy
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
expect 课程详情
tap 我要报班
served ClassService.asmx/SubmitBuy
screen
expect 提交订单
back
tap 在线咨询
expect 资讯详情
back
expect 课程详情
back
screen
