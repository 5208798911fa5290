#pragma once

#include "client/App/TitleBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <functional>

// What the screens of the personal centre share around their bar.
struct PersonalBar {
    // The 64-point-wide "保存" button at the bar's right end.
    static std::shared_ptr<ui::Button> saveButton(ui::View& view, std::function<void()> save);
    // Hides the tab bar by making it hidden and translucent: the screen then reaches the bottom.
    static void hideTabBar(ui::ViewController& screen);
    // The back arrow's way out: the tab bar shown and opaque again, the screen popped.
    static void leave(ui::ViewController& screen);
};
