# What a person new to the shell meets. The welcome page's enter button is a bare control laid on the
# page's picture: screen names the picture, which press takes. A button with a picture inside shows the
# picture's name. On the mine tab the caption 我的课程 presses the button above it (signed out, the
# sign-in screen opens). A title spaced out for looks, "完  成", is tapped by its word.
# expect-output: > screen\nWelcomeViewController\n  button on \[intro1@2x.png\] \(79.5,486 161x42\)\n>
# expect-output: \n  button \[kc_home@2x.png\] #222\n
# expect-output: > press 我的课程\n> screen\nPersonViewController\n
# expect-output: > tap 完成\n> expect 密码修改失败
screen
press intro1@2x.png
screen
tap 我的
press 我的课程
screen
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
press set.png
wait 1
tap 密码设置
press 当前密码
type wrong1
tap 密码由6-20位英文字母、数字或者符号组合
type newpass1
tap 请再次输入密码
type newpass1
tap 完成
expect 密码修改失败,请检查原密码是否正确
