# The course list from the hub's 课程 tile: every category (Pro 0, page 1) under the top-level strip;
# pulling up asks pages 2 and 3 and then says there is no more. CFA in the strip loads its first page
# and turns the strip into its levels; a level reloads the list. The drop-down lists every category
# with its course count, and a row opens a new list of that category; back returns to the hub.
# expect-output: served ClassService.asmx/GetClassListArr Pro=0 Page=1\nserved ClassService.asmx/GetClassListArr Pro=0 Page=2\nserved ClassService.asmx/GetClassListArr Pro=0 Page=3\n>
# expect-output: Page=3\nserved ClassService.asmx/GetClassListArr Pro=40 Page=1\nserved ClassService.asmx/GetClassListArr Pro=4002 Page=1\n>
# expect-output: > back\n> screen\nFoundViewController
# expect-output: tab "发现" \(selected\)
drag 300,300 20,300
press intro2@2x.png
expect 发现
tap 课程
expect 全部
expect 证券从业全科通关班
pull up
pull up
pull up
expect 已经是全部信息
alert 确定
served ClassService.asmx/GetClassListArr
tap CFA
expect CFA一级全程班
expect CFA一级网课&面授直通班
tap CFA二级
expect CFA二级精讲班
served ClassService.asmx/GetClassListArr
# The drop-down button beside the title.
press drapdown_icon@2x.png
expect ( 12 )
expect ( 4 )
tap 证券从业
expect 证券市场基本法律法规
expect 证券从业考前冲刺押题班
back
screen
