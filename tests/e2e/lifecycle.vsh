# Resigning writes both download lists and removes the analysis caches; becoming active again
# brings the application back where it was.
# home-file: Library/responseObject.txt
# home-file: Library/error.txt
# expect-file: Documents/downloadingItems.plist
# expect-file: Documents/downloadFinishItems.plist
# expect-no-file: Library/responseObject.txt
# expect-no-file: Library/error.txt
press intro1@2x.png
resign
activate
expect 发现
