#pragma once

namespace ui {
class ViewController;
}

// The tab bar trick of the pushed screens: a screen hides the tab bar by stretching its tab bar
// controller's view 49 points below the screen, and the frame of the whole screen brings it back.
// Both do nothing for a screen without a tab bar controller (a presented sign-in stack).
struct ScreenFrames {
    static void hideTabBar(ui::ViewController& screen);
    static void restoreTabBar(ui::ViewController& screen);
};
