# The script grammar: "#" starts a comment only at the start of a line, a text is matched trimmed,
# tags and points tap, defaults print KEY=VALUE, and call sends one request of the catalogue.
   # an indented comment is a comment too
# expect-output: nothing=\(null\)
# expect-output: > call VTHTTPManager GetStateshowHud\nOK\n
# expect-output: FAIL
press intro1@2x.png
tap   发现  
tap #224
expect 你还没有登录
alert 0
defaults nothing
call VTHTTPManager GetStateshowHud
call VTHTTPManager customerLoginWithSName 'no such one' x#y
call VTHTTPManager getMyclassWithStudent -
wait 1.5
