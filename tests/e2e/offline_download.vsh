# A lesson's download icon opens the offline screen on 缓存中 with the lesson already downloading; it
# finishes into 已缓存. A second lesson, throttled, is paused with its button (its sizes stay put) and
# resumed by a byte range from the bytes on disk, to the end. After a relaunch both are downloaded,
# the lesson list marks them; one is swiped away with its file, and with the video service down the
# other plays from its file.
# veltaro-args: --proxy-port 0
# expect-output: > screen\nDWOfflineViewController\n(  [^\n]*\n)*  text "第一节 金融市场概述"\n(  [^\n]*\n)*  text "[ 0-9]+%"
# expect-output: text "第二节 全球金融体系"\n  button \[download_icon@2x\]\n  text "[0-9.]+M/2\.1M"\n> wait 5\n> screen\nDWOfflineViewController\n(  [^\n]*\n)*  button \[download_icon@2x\]\n  text "[0-9.]+M/2\.1M"
# expect-output: videoid=8F3A1C2B7D6E4F5098A1B2C3D4E5F602[^\n]*\n[^\n]*\n  Range: bytes=[1-9][0-9]*-\n
# expect-output: served video/playinfo: nothing
# expect-output: "第一节 金融市场概述"\n *RightBtn[^\n]*\n *ImageView [^\n]*\[player_icon@2x.png\]
# expect-output: "第二节 全球金融体系"\n *RightBtn[^\n]*\n *ImageView [^\n]*\[player_icon@2x.png\]
# expect-file: Documents/8F3A1C2B7D6E4F5098A1B2C3D4E5F601.pcm
# expect-no-file: Documents/8F3A1C2B7D6E4F5098A1B2C3D4E5F602.pcm
# expect-output: > tap Delete\n> expect 第一节 金融市场概述\n> screen\nDWOfflineViewController\n(  [^\n]*\n)*  text "0\.9M"\n> 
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
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F601 rate=200000
press download_icon@2x.png
waitfor /0.9M
screen
tap 已缓存
waitfor 0.9M 600
back
wait 1
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F602 rate=20000
press download_icon@2x.png
waitfor /2.1M
# The status button of a downloading row lies over its ring: paused, it shows the download picture.
tap @283,146
screen
wait 5
screen
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F602 up
press download_icon@2x
wait 1
served video/download
tap 已缓存
waitfor 第二节 全球金融体系
expect 2.1M
relaunch
tap 我的
press my_course.png
wait 1
tap 2024年证券从业资格考试全程班
wait 1
tap 金融市场基础知识
wait 1
tree
press more_icon.png
tap 我的缓存
wait 1
expect 第二节 全球金融体系
# A finger drawn leftwards across the first row (the lesson finished last) reveals its Delete button.
drag 250,153 60,153
tap Delete
expect 第一节 金融市场概述
screen
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F601 down
tap 第一节 金融市场概述
waitfor 00:25:20
wait 3
expect 00:00:03
served video/playinfo
