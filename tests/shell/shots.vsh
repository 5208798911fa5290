# With --shots, a picture after each command that changed the screen and none after one that did not:
# the welcome page, then the home screen the enter button leads to.
screen
screen
tap @160,507
screen
