# The second run of offline_kill_between_writes.scenario, on the home of the killed first one.
tap 我的
press my_download.png
wait 1
expect 第一节 金融市场概述
expect 0.9M
tap 缓存中
screen
tap 已缓存
tap 第一节 金融市场概述
waitfor 00:25:20
wait 3
expect 00:00:03
