#pragma once

#include "platform/ui/RefreshControl.h"

#include <functional>
#include <memory>

namespace ui {
class TableView;
class ViewController;
} // namespace ui

// What the shop's pushed screens do alike: hiding the tab bar while they are shown, and the
// pull-down and pull-up controls of their paged lists.
struct ShopScreens {
    // Stretches the tab bar controller's view below the screen and hides the bar (translucent).
    static void hideTabBar(ui::ViewController& screen);
    // The whole screen again, the bar shown and opaque.
    static void showTabBar(ui::ViewController& screen);

    struct PullControls {
        std::shared_ptr<ui::RefreshControl> header;
        std::shared_ptr<ui::RefreshControl> footer;
    };
    // A pull-down header and a pull-up footer with the shop's texts.
    static PullControls addPullControls(ui::TableView& table, const void* target, std::function<void()> down,
                                        std::function<void()> up);
};
