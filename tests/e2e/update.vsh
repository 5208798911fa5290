# A newer version on the server: the update alert after the cellular warning; "关闭程序" ends the
# application through the exit hook after writing the download lists.
# veltaro-args: --last-version 10.0.0
# expect-output: the application ended with status 0
# expect-file: Documents/downloadingItems.plist
# expect-file: Documents/downloadFinishItems.plist
net cellular
expect 检查更新
expect 发现新版本，是否更新，不更新暂时不能用哦
alert 关闭程序
