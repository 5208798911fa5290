# Time passing until something shows: the CFA page counts down to its next live once a second, and
# waitfor lets the seconds run until the counter reads 30, with the minutes still at 59; a text that
# does not show within its seconds fails, printing the screen.
# expect-output: > waitfor 30\n> screen\nTypeViewController\n(  [^\n]*\n)*  text "06"\n  text "23"\n  text "59"\n  text "30"\n
# expect-output: > waitfor 直播中 3\nTypeViewController\n(  [^\n]*\n)*error: "直播中" did not show within 3 s\n
# expect-status: 1
drag 300,300 20,300
press intro2@2x.png
tap #1
expect CFA一级道德与职业标准
waitfor 30
screen
waitfor 直播中 3
