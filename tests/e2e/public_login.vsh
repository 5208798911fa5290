# A first launch whose switch answers "0" signs the shared account in silently: the student id is
# stored, the student still counts as signed out, and the welcome pages are what shows.
# veltaro-args: --switch-status 0
# expect-output: access_token=10005
# expect-output: login=NO
# expect-output: status=0
# expect-output: name=公开课学员
defaults access_token
defaults login
defaults status
defaults name
screen
# expect-output: name=公开课学员\n> screen\nWelcomeViewController
