# The last lesson of a class plays from the classes list: the total shows once the media's header has
# come, half a minute later the elapsed time reads 30 s; at 1.5 times the clock runs faster, another
# quality resumes at the same second, and the subtitles show the cue of that moment. With the video
# service down the player says "加载失败"; back up, its play button plays.
# veltaro-args: --proxy-port 0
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
expect 18%
tap 继续学习
wait 1
waitfor 00:30:05
wait 30
# The controls hid on the tenth tick; a tap on the bare video brings them back.
tap @160,284
expect 00:00:30
tap 正常
wait 1
tap 1.5
expect 1.5倍
wait 2
expect 00:00:33
tap 清晰
wait 1
tap 普通
wait 1
expect 00:00:35
tap 字幕
wait 1
tap 开启
wait 1
expect 请大家注意，这是考试中的高频考点
tap 画面尺寸
wait 1
tap 50%
wait 1
tap 满屏
wait 1
back
wait 1
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F602 down
tap 继续学习
wait 1
expect 加载失败
server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F602 up
press player-playbutton
wait 1
waitfor 00:30:05
