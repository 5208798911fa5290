# A download whose connection drops fails: its row shows the failed picture and the queue moves on, the
# lesson waiting behind it going on at the next tick; the failed one, restarted with its button once
# the video service is whole again, finishes.
# expect-output: > screen\nDWOfflineViewController\n(  [^\n]*\n)*  text "第二节 全球金融体系"\n  button \[delay_icon@2x\]\n(  [^\n]*\n)*  text "第一节 金融市场概述"\n  text "[ 0-9]+%"
# expect-output: > screen\nDWOfflineViewController\n(  [^\n]*\n)*  text "第一节 金融市场概述"\n(  text "[ 0-9]+%"\n)?  button \[error@2x.png\]\n
# expect-output: videoid=8F3A1C2B7D6E4F5098A1B2C3D4E5F602[^\n]*\n[^\n]*\n  Range: bytes=[1-9][0-9]*-\n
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
# The second lesson starts slowly and is paused with its button.
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F602 rate=5000
press 2 download_icon@2x.png
waitfor /2.1M
# The status button of a downloading row lies over its ring and shows no name of its own.
tap @283,146
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F602 up
# The first lesson's connection drops after 700 kB of its 0.9 MB.
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F601 rate=200000
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F601 drop=700000
back
waitfor 金融市场基础知识
press download_icon@2x.png
waitfor /0.9M
# The paused lesson waits again, behind the running one; when that one fails, it goes on to the end.
press download_icon@2x
screen
tap 已缓存
waitfor 2.1M 600
expect 第二节 全球金融体系
served video/download
tap 缓存中
screen
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F601 up
press error@2x.png
wait 1
tap 已缓存
waitfor 0.9M 600
expect 第一节 金融市场概述
