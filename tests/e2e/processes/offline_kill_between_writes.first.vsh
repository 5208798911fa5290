# The first run of offline_kill_between_writes.scenario: downloads the first lesson of a course and,
# as the lesson finishes, stops between the two list writes, where the scenario kills it.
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
freeze between-writes
press download_icon@2x.png
tap 已缓存
waitfor 0.9M 600
wait 600
