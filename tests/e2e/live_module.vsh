# The lives of one product line, opened from the live home's grid: page 1, two pulls up fetch pages
# 2 and 3, a third pull says "已经是全部直播" and asks nothing. The switcher over the title changes
# the line and the title. Signed out, "查看回放" brings the sign-in screen; signed in, a live without
# a replay answers "暂无回放视频", one with a replay opens its page titled with the line's name.
# expect-output: > served LiveService\.asmx/GetLiveListByPage\nserved LiveService\.asmx/GetLiveListByPage StudentID=\(null\) ProID=40 Page=1 \(signed\)\nserved LiveService\.asmx/GetLiveListByPage StudentID=\(null\) ProID=40 Page=1 \(signed\)\nserved LiveService\.asmx/GetLiveListByPage StudentID=\(null\) ProID=40 Page=2 \(signed\)\nserved LiveService\.asmx/GetLiveListByPage StudentID=\(null\) ProID=40 Page=3 \(signed\)\n> pull up
# expect-output: 已经是全部直播[^>]*> alert 确定\n> served LiveService\.asmx/GetLiveListByPage\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\n>
# expect-output: > screen\nWebViewController\n[^>]*text "会计从业"
drag 300,300 20,300
press intro2@2x.png
tap 直播
tap #6090
expect CFA一级数量方法答疑直播
pull up
pull up
served LiveService.asmx/GetLiveListByPage
pull up
expect 已经是全部直播
alert 确定
served LiveService.asmx/GetLiveListByPage
# The product-line switcher is a bare button over the bar's title: only its place names it.
tap @197,35
tap 金融硕士 (1)
expect 金融硕士431备考经验分享
tap 查看回放
expect 手机号/用户名
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
expect 金融硕士
tap 查看回放
expect 暂无回放视频
alert 确定
# The product-line switcher is a bare button over the bar's title: only its place names it.
tap @197,35
drag 160,500 160,200
tap 会计从业 (1)
expect 会计从业零基础第一课
tap 查看回放
screen
expect 直播回放
