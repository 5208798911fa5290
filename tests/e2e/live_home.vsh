# The live home from the discovery tab's live tile: it asks for its lists twice on opening. Signed
# out, "立即预约" brings the sign-in screen and books nothing; signed in there, booking says
# "预约成功" and the reloaded row reads "已预约", which booked again answers "已预约". The grid's
# third row shows with "显示全部直播" and hides with the up arrow; a line without lives answers
# "暂无相关直播". The live a minute ahead counts down each second and goes on air at its begin, on
# the script's clock, without a request.
# expect-output: > served LiveService\.asmx/GetLiveIndex\nserved LiveService\.asmx/GetLiveIndex StudentID=\(null\) \(signed\)\nserved LiveService\.asmx/GetLiveIndex StudentID=\(null\) \(signed\)\n>
# expect-output: > served LiveService\.asmx/GetLiveIndex\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\n> waitfor 直播中 70\n> expect 参加直播\n> served LiveService\.asmx/GetLiveIndex\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\nserved[^\n]*\n$
# expect-output: > served LiveService\.asmx/SetLiveBook\nserved LiveService\.asmx/SetLiveBook StudentID=10001 LiveID=8031 \(signed\)\nserved LiveService\.asmx/SetLiveBook StudentID=10001 LiveID=8031 \(signed\)\n>
drag 300,300 20,300
press intro2@2x.png
tap 直播
expect 全部直播
served LiveService.asmx/GetLiveIndex
expect 最新直播
expect CFA一级固定收益
expect 59 秒
wait 1
expect 58 秒
tap 立即预约
expect 手机号/用户名
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
expect 全部直播
tap 立即预约
expect 预约成功
alert 确定
expect 已预约
tap 已预约
expect 温馨提示
expect 已预约
alert 确定
served LiveService.asmx/SetLiveBook
tap 显示全部直播
expect 基金从业
press living_more_up.png
expect 显示全部直播
tap FRM
expect 暂无相关直播
alert 确定
served LiveService.asmx/GetLiveIndex
waitfor 直播中 70
expect 参加直播
served LiveService.asmx/GetLiveIndex
