# Resigning writes both download lists and removes the analysis caches; becoming active again
# brings the application back where it was.
# home-file: Library/responseObject.txt
# home-file: Library/error.txt
# expect-file: Documents/downloadingItems.plist
# expect-file: Documents/downloadFinishItems.plist
# expect-no-file: Library/responseObject.txt
# expect-no-file: Library/error.txt
# The welcome screen's enter button has neither title nor picture: only its place names it.
tap @160,507
resign
activate
expect 发现
