# A picture given to the image picker becomes the avatar: kept as a 250 x 250 JPEG in Documents,
# uploaded to the web site on "完成", and shown on the hub when it comes back.
# expect-output: served Function/AppApi.ashx StudentID=10001 func=SetUserHeadImg \(signed\)
# expect-output: NewImageFilePath=[^\n]*Documents/image.png
# expect-file: Documents/image.png
# expect-output: headImg=http://127\.0\.0\.1:[0-9]+/images/avatar/upload/1\.jpg
press intro1@2x.png
tap 我的
press my_course.png
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press set.png
wait 1
shot personal-avatar-photo.png
# The avatar button shows the fetched picture and nothing named: only its place names it.
tap @160,120
expect 设置头像
tap 拍一张照片
expect 设置头像
pick personal-avatar-photo.png
tap 从相册里选一张
defaults NewImageFilePath
tap 完成
expect 退出登录
served Function/AppApi.ashx
defaults headImg
