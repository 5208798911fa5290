# A category page: CFA from its tile shows the next live's countdown, the open classes and the
# category's news, and its banner opens the banner's page. Under 每日一题 a signed-out student is
# refused; under 每周一讲 every subject says there is nothing yet. Pulling the news up asks for ten
# more; pulling down then asks for as many again.
# expect-output: > tap #1\n> screen\nTypeViewController
# expect-output: > served NewsWebService\.asmx/GetNews\nserved NewsWebService\.asmx/GetNews ClassType=40 ComId=0 Page=1 Top=10\nserved NewsWebService\.asmx/GetNews ClassType=40 ComId=0 Page=1 Top=20\nserved NewsWebService\.asmx/GetNews ClassType=40 ComId=0 Page=1 Top=20\n>
drag 300,300 20,300
press intro2@2x.png
expect 发现
tap #1
screen
expect CFA
expect 天
expect 最新公开课
expect CFA一级全程班
tap #100
expect CFA一级
tap CFA一级
expect 您还没有登陆，登陆后才可以查看
alert 确定
tap #100
tap #101
tap CFA二级
expect 暂时没有更新每周一讲
alert 确定
tap #101
tap #9001
expect CFA一级2024冲刺班
expect 400-820-1234
back
expect 最新公开课
drag 160,500 160,150
expect 圈内动态
expect 2024年CFA一级考试时间及报名费用
pull up
pull down
served NewsWebService.asmx/GetNews
expect 圈内动态
back
expect 证劵从业
