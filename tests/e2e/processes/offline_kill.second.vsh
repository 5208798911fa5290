# The second run of offline_kill.scenario, on the home of the killed first one.
tap 我的
press my_course.png
wait 1
tap 2024年证券从业资格考试全程班
wait 1
tap 金融市场基础知识
wait 1
press more_icon.png
tap 我的缓存
wait 1
expect 第一节 金融市场概述
expect 0.9M
tap 缓存中
screen
expect 第一节 中国的金融体系
# Left downloading, it starts again from zero at the next tick.
wait 1
tap 已缓存
waitfor 0.7M 600
expect 第一节 中国的金融体系
tap 第一节 金融市场概述
waitfor 00:25:20
wait 3
expect 00:00:03
