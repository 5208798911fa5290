# Every built screen once, as a student would reach them: the welcome pages, both tabs, sign-in,
# registration, password recovery; signed in, the mine tab's features and the personal centre; the
# question bank (project chooser, subject tree, a practice set, its answer sheet, report and
# analyses, the wrong-question and favourite trees, past papers, daily and monthly lists, practice
# history); then the discovery home with its news, a category page, an article with a linked page,
# the course list and a course detail; last the avatar screen, handed a picture of the hub as the
# image picker's pick, and its upload.
tap @160,507
tap 我的
tap 点此登录
wait 1
tap 立即注册
wait 1
back
wait 1
tap 忘记密码
wait 1
back
wait 1
tap @160,123
type zhangsan
tap @160,171
type 123456
tap 登录
wait 1
tap @52,292
wait 1
back
wait 1
tap @159,292
wait 1
alert 0
wait 1
back
wait 1
tap @266,292
wait 1
back
wait 1
tap @266,416
wait 1
back
wait 1
# The question bank: follow a project in the chooser, then practise a chapter and hand it in.
tap #1
alert 确定
tap @195,45
tap @260,106
tap @60,120
tap 保存科目
tap @60,106
tap @100,270
tap @297,323
wait 1
tap A
wait 1
tap A
tap C
drag 250,400 80,400
tap D
wait 1
tap B
tap @215,43
tap 提交查看结果
alert 确定
expect 全部解析
tap 3
wait 1
back
tap 错误解析
wait 1
back
back
wait 1
back
back
alert 确定
# The more menu: the wrong-question tree to its knowledge points and a node's analyses, the
# favourites, past papers with a report, the daily and monthly lists and the practice history.
tap @300,45
tap 错题浏览
wait 1
tap 金融市场基础知识（上）
wait 1
tap 第一章 金融市场体系
wait 1
tap 第一节 金融市场概述
wait 1
tap @297,90
wait 1
back
back
tap 收藏题目
wait 1
tap @297,143
wait 1
back
back
tap 真题试卷
wait 1
tap 2022年12月证券从业《金融市场基础知识》真题
wait 1
back
alert 确定
tap 2023年9月证券从业《金融市场基础知识》真题
tap 查看报告
wait 1
tap 全部解析
wait 1
back
back
back
tap 每日一题
wait 1
tap 每日一题（6月3日）
tap 查看报告
wait 1
back
pull up
wait 1
back
tap 每月一测
wait 1
expect 6月月考
back
tap 练习历史
wait 1
pull up
wait 1
back
tap 错题练习
wait 1
tap @297,90
wait 1
back
alert 确定
back
back
back
# The discovery home: the carousel turns, the news rows, an article with its related news and a
# linked page; a category page with its subjects and news; the course list and a course's detail.
tap 发现
wait 5
drag 160,450 160,100
tap Veltaro教育2024暑期课程全面开课
wait 1
expect 相关资讯
link 暑期课程表
wait 1
back
wait 1
tap 学员通过率再创新高
wait 1
back
drag 100,150 100,550
drag 100,150 100,550
tap #1
wait 1
tap #100
tap #100
tap #101
tap #101
drag 160,500 160,150
expect 圈内动态
pull up
wait 1
back
tap 课程
wait 1
pull up
wait 1
tap CFA
wait 1
tap CFA一级网课&面授直通班
wait 1
expect 课程详情
tap 网络课程
tap 面授课程
wait 1
back
wait 1
back
wait 1
expect 证劵从业
# The personal centre's avatar: a picture of the hub is picked, made into the avatar and uploaded.
tap 我的
press set.png
wait 1
shot /tmp/veltaro-walk-avatar.png
tap @160,120
expect 设置头像
pick /tmp/veltaro-walk-avatar.png
tap 从相册里选一张
expect 设置头像
tap 完成
expect 退出登录
