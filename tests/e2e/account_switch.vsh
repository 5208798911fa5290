# Signing in as another account than the last one asks first; "确定" signs the new student in.
# Signing out forgets the student id but keeps the last sign-in for that comparison.
# expect-output: access_token=\(null\)\n> defaults uuid\nuuid=10001
# expect-output: uuid=10002
press intro1@2x.png
tap 我的
tap 点此登录
wait 1
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
expect 张三
press set.png
wait 1
expect 设置
tap 退出登录
expect 你确定要退出吗？
alert 确定
expect 点此登录
defaults login
defaults access_token
defaults uuid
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
defaults uuid
