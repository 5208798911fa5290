# The subject panels of the category pages, for a signed-in student: CFRM has no subject yet and
# opens an empty panel, 50 high, with only the pointer under 每日一题; CPA's four subjects take two
# lines and 80; CMA's sixteen take six lines and 200, the pointer under 每月一测. A subject under
# 每日一题 opens its daily list, one under 每月一测 its monthly tests.
# expect-output: \n              View \(0,286\.667 320x50\)\n                ImageView \(45\.7143,-10 [^)]*\)[^\n]*\n            View \(0,[0-9.]+ 320x20\)
# expect-output: \n              View \(0,286\.667 320x80\)\n                Button [^\n]*\n                Button [^\n]*\n                Button [^\n]*\n                Button [^\n]*\n                ImageView \(45\.7143,-10 [^)]*\)
# expect-output: \n              View \(0,286\.667 320x200\)\n                Button \(10,12\.5 80x25\) #50 "CMA P1"\n
# expect-output: #64 "预算编制"\n                Button \(10,187\.5 80x25\) #65 "战略管理"\n                ImageView \(259,-10 [^)]*\)
drag 300,300 20,300
press intro2@2x.png
tap 我的
tap 点此登录
wait 1
tap 手机号/用户名
type zhangsan
tap 密码
type 123456
tap 登录
wait 1
tap 发现
press more_btn@2x.png
tap CFRM
expect 每日一题
tap #100
tree
back
press more_btn@2x.png
tap #3
tap #100
tree
expect 财务成本管理
back
tap #4
tap #102
tree
expect 战略管理
back
tap #6
tap #100
tap 证券市场基础知识
wait 1
expect 2024年06月
expect 每日一题（6月6日）
back
tap #102
tap #102
tap 证券市场基础知识
wait 1
expect 6月月考第6套
back
back
expect 证劵从业
