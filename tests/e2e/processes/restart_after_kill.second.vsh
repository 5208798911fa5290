# The second run of restart_after_kill.scenario, on the home of the killed first one: still signed in,
# its classes list as before.
defaults access_token
tap 我的
press my_course.png
wait 1
expect 18%
