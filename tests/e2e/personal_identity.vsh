# Identity data: a status chosen on its wheel shows after the reload, a birthday chosen on the date
# wheel is saved; with the type "身份证" a 16-digit number is refused and an 18-digit one is saved,
# followed by the type.
# expect-output: NewNowStatus=4
# expect-output: NewBirthday=1999-12-05
# expect-output: NewPapersNumber=11010819980315002X
# expect-output: NewPapersType=1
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
tap 身份信息
expect 在职人员
tap 当前状态
wheel 3
expect 其他
tap 确定
expect 其他
served StudentWebService.asmx/SetUserNowStatus
tap 最高学位
wheel 0
expect 高中及以下
tap 取消
expect 本科
tap 生      日
wheel 1999-12-05
expect 1999-12-05
tap 确定
served StudentWebService.asmx/SetUserBirthday
tap 证件号码
expect 请先选择证件类型
alert 确定
tap 证件类型
wheel 0
tap 确定
tap 证件号码
expect 更换证件号码
press 证件号码
type 1101081998031500
tap 更  改
expect 请输入正确的身份证
alert 确定
erase
type 11010819980315002X
tap 更  改
expect 11010819980315002X
served StudentWebService.asmx/SetUserPapersNumber
served StudentWebService.asmx/SetUserPapersType
