# The first run of restart_after_kill.scenario: signs in, resigns and becomes active again (the user
# defaults reach their file), then opens the last lesson, whose slow media keeps the run busy until the
# scenario kills it.
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
resign
activate
press my_course.png
wait 1
expect 18%
tap 继续学习
wait 1
