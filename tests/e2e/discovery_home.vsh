# The discovery home on a first launch: three banners that the carousel walks through and back to
# the first, the category and entry tiles, the latest news read from the XML feed, ten rows of it,
# fetched with one GET. A banner opens its page. A news row opens its article with the related
# news; a related row loads that article; sharing answered ok says so; a link of the body opens its
# own page, whose back builds the article again. Signed out, 题库 is refused; 书籍 opens the book mall.
# expect-output: > screen\nFoundViewController\n  button \[http://127\.0\.0\.1:[0-9]+/images/banner/home1\.png\] #10086
# expect-output: > wait 5\n> screen\nFoundViewController\n  button \[http://127\.0\.0\.1:[0-9]+/images/banner/home2\.png\] #10087
# expect-output: > wait 5\n> screen\nFoundViewController\n  button \[http://127\.0\.0\.1:[0-9]+/images/banner/home3\.png\] #10088
# expect-output: \[http://127\.0\.0\.1:[0-9]+/images/banner/home3\.png\] #10088\n[^>]*> wait 5\n> screen\nFoundViewController\n  button \[http://127\.0\.0\.1:[0-9]+/images/banner/home1\.png\] #10086
# expect-output: > served NewsWebService\.asmx/SetNews\nserved NewsWebService\.asmx/SetNews ClassType=40 ComId=843 Page=1 Top=10\n  GET /NewsWebService\.asmx/SetNews\?News=%7B'ClassType':'40','ComId':'843','Page':'1','Top':'10'%7D\n>
# expect-output: > tap #10086\n> screen\nBannerViewController\n
# expect-output: text "理财规划流程、投资规划和退休规划是考查重点。"\n  tab "发现"
# expect-output: > link 暑期课程表\n> screen\nFoundWebViewController
# expect-output: > back\n> screen\nFoundDetailViewController
drag 300,300 20,300
press intro2@2x.png
expect 发现
screen
wait 5
screen
wait 5
screen
wait 5
screen
served NewsWebService.asmx/SetNews
tap #10086
screen
expect 暑期特训营开放报名，全科课程限时八折。
back
expect 证劵从业
expect 专业来自101%的投入
tap 题库
expect 你还没有登录
alert 确定
tap 书籍
expect 图书商城
back
drag 160,450 160,100
expect 最新资讯
expect 暑期课程表 发布
expect CFA一级通过率72%
drag 160,500 160,100
drag 160,500 160,100
drag 160,500 160,100
screen
drag 100,150 100,550
drag 100,150 100,550
tap Veltaro教育2024暑期课程全面开课
expect 资讯详情
expect 咨询电话：400-820-1234
expect 相关资讯
share ok
press share@2x.png
expect 分享成功
alert 确定
link 暑期课程表
screen
expect 各项目暑期班的开课时间与上课地点。
back
screen
expect Veltaro教育2024暑期课程全面开课
tap 学员通过率再创新高
expect 2024-07-06 10:00:00
expect CFA一级学员通过率达到72%。
back
expect 最新资讯
