#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {

// Pop-ups laid over the whole application: their views go on the view of the key window's root screen
// (above the tab bar and every drawn bar), and a pop-up that is a screen of its own becomes a child of
// that root screen while it is shown.
struct RootScreen {
    // The key window's root screen, if there is one.
    static std::shared_ptr<ViewController> controller();
    // Its view (loaded on demand), or nothing.
    static std::shared_ptr<View> view();
    // The same for a pop-up of a screen: without a key window, the root screen of the screen's own
    // window.
    static std::shared_ptr<View> view(ViewController& screen);
    // Removes every view with the tag from the root screen's view (nothing when none is there).
    static void removeViewsWithTag(int tag);
};

} // namespace ui
