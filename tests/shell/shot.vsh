# A picture of the first screen: fails unless the drawing module loads and draws.
screen
shot drawing-module.png
