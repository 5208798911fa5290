# The second run of video_proxy_port_held.scenario: the lesson downloaded in the first run plays from
# its file.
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
expect 0.9M
tap 第一节 金融市场概述
waitfor 00:25:20
wait 3
expect 00:00:03
