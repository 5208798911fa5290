# Controls reached by their image names: the mine tab's 我的课程 and 购物车 buttons carry only a
# picture, and press finds them by it; signed out each asks for the sign-in first. Among the classes,
# two rows carry a button titled 开始学习: press 2 takes the second row's. A name that fewer controls
# carry than asked fails the script. The welcome page's picture shows its enter button, a bare
# control laid on the picture: press reaches it through the picture's name.
# expect-output: > press 2 开始学习\n> wait 1\n> screen\nCourseDetailsController\n(  [^\n]*\n)*  text "2024年基金从业[^"]*考前直播答疑班"\n
# expect-output: > press my_course.png\n> screen\nMyClassViewController\n
# expect-output: > press my_qusetion.png\n> screen\nShoppingController\n
# expect-output: > press 2 my_course.png\nerror: only 1 visible control\(s\) called "my_course.png"\n
# expect-status: 1
press intro1@2x.png
tap 我的
press my_course.png
expect 直接使用合作账号登录
back
tap 点此登录
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
expect 张三
press my_course.png
screen
wait 1
press 2 开始学习
wait 1
screen
back
back
press my_qusetion.png
screen
back
press 2 my_course.png
