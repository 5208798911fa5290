# A signed-in student taps 设置 and sees nickname, introduction, interest chips, the sex sign and the
# age. A new nickname shows on the hub when the editor returns; two interests chosen anew reach the
# server comma-joined.
# expect-output: NewProIDs[^\n]*40,34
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
expect 小张同学
expect 正在备考证券从业，目标一次通过！
expect 证券从业
expect 银行从业
expect ♂
expect 28
tap 小张同学
expect 设置后，其他人将看到你的昵称
tap 小张同学
erase
type 学霸小张
tap 保存
expect 学霸小张
tap 兴趣领域
expect 感兴趣的领域
tap 编辑
expect 全部兴趣领域
press grzx_xqly_03.png
press grzx_xqly_03.png
press grzx_xqly_06.png
press grzx_xqly_06.png
tap 保存
expect 感兴趣的领域
expect CFA
expect FRM
served StudentWebService.asmx/SetUserProject
back
expect CFA
