# This script starts with a byte-order mark, as some editors save UTF-8, and still runs. A tap on bare
# space is a note, not a failure. The sign-in button acts 0.2 s after its tap, and the field on the
# screen it opens is found without a wait between. erase presses the delete key: twice, then until
# the field is empty.
# expect-output: > tap @5,300\nnote: nothing at 5,300 takes taps\n
# expect-output: > erase 2\n> screen\nPersonViewController\n(  [^\n]*\n)*  field "abcd" \(editing\)\n
# expect-output: > erase\n> screen\nPersonViewController\n(  [^\n]*\n)*  field "" placeholder "手机号/用户名" \(editing\)\n
# A tap on bare space: the point itself is what this line tries.
tap @5,300
press intro1@2x.png
tap 我的
tap 点此登录
tap 手机号/用户名
type abcdef
erase 2
screen
erase
screen
