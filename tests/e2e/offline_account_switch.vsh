# A student downloads a lesson and signs out; another student signs in on the same device and confirms
# the switch ("确定登录将清空上一次缓存视频"): the lists are empty and the lesson's video file is gone
# with them. (The offline screen's outline ends at the bar's back arrow: no section, no row.)
# veltaro-args: --proxy-port 0
# expect-output: > alert 确定\n> expect 李四\n
# expect-output: > press my_download.png\n> wait 1\n> screen\nDWOfflineViewController\n(  [^\n]*\n)*  button \[arrow@2x\.png\]\n*$
# expect-no-file: Documents/8F3A1C2B7D6E4F5098A1B2C3D4E5F601.pcm
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press my_course.png
wait 1
tap 2024年证券从业资格考试全程班
wait 1
tap 金融市场基础知识
wait 1
press download_icon@2x.png
tap 已缓存
waitfor 0.9M 600
back
back
back
back
expect 张三
press set.png
wait 1
tap 退出登录
alert 确定
tap 点此登录
wait 1
tap 手机号/用户名
type lisi
tap 密码
type lisi2024
tap 登录
wait 1
expect 登录账号和上一次不一致
alert 确定
expect 李四
press my_download.png
wait 1
screen
