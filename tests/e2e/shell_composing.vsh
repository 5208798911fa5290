# A composing keyboard (zh-Hans): what is typed into the introduction is first composed, marked, then
# committed. 45 Chinese characters weigh 90; composing "zhongwenzi1" would bring the text to 101, so the
# editor drops the composed letters and nothing is committed; "zhongwen" (98) goes in, and below 100 one
# more letter still does. The first text typed replaces the introduction shown.
# expect-output: > screen\nPersonMainDetailsViewController\n(  [^\n]*\n)*  field "中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中" \(editing\)\n  text "10/100"\n> type zhongwenzi1\n> screen\nPersonMainDetailsViewController\n(  [^\n]*\n)*  field "中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中" \(editing\)\n  text "10/100"\n> type zhongwen\n
# expect-output: field "中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中zhongwena" \(editing\)\n  text "1/100"\n
press intro1@2x.png
tap 我的
press 我的课程
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press set.png
wait 1
keyboard zh-Hans
tap 正在备考证券从业，目标一次通过！
tap 正在备考证券从业，目标一次通过！
type 中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中
screen
type zhongwenzi1
screen
type zhongwen
type a
screen
