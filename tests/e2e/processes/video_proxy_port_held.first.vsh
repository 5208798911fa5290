# The first run of video_proxy_port_held.scenario: the class's last lesson plays online, then the first
# lesson of a course is downloaded to the end.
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
tap 继续学习
wait 1
waitfor 00:30:05
wait 3
expect 00:00:03
back
wait 1
tap 2024年证券从业资格考试全程班
wait 1
tap 金融市场基础知识
wait 1
press download_icon@2x.png
wait 1
tap 已缓存
waitfor 0.9M 600
