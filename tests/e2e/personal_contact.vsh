# Contact data: the QQ number changes; a number another student has is refused a code; the mobile
# number changes only with the code the server sent to it, a wrong code giving "请检查验证码是否正确".
# veltaro-args: --sms-code 246810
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
tap 联系方式
expect 123456789
tap QQ
tap 更换QQ
expect 更换QQ
press QQ
type 88886666
tap 更  改
expect 88886666
tap 手机号
tap 更换手机号
press 登陆密码
type 123456
press 新手机号
type 13912345678
tap 获取验证码
expect 该手机已被注册
alert 确定
wait 1
expect 获取验证码
press 新手机号
erase
type 13911112222
tap 获取验证码
wait 2
expect 重新获取
press 验证码
type 111111
tap 更  改
expect 请检查验证码是否正确
alert 确定
erase
type 246810
tap 更  改
expect 13911112222
