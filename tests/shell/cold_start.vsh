# A first start that shows its first screen and ends: the engines' modules (text, HTML, XML,
# pictures) are not loaded, as nothing is measured, laid out, read or decoded.
screen
