/*
 * Finds the root view of the key window afresh on each call, giving null at the first missing
 * link, and takes tagged pop-up views off it.
 */
#include "platform/ui/RootScreen.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<ViewController> RootScreen::controller() {
    auto window = Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

std::shared_ptr<View> RootScreen::view() {
    auto root = controller();
    return root ? root->view() : nullptr;
}

std::shared_ptr<View> RootScreen::view(ViewController& screen) {
    auto window = Application::shared().keyWindow();
    if (!window) window = screen.hostWindow();
    auto root = window ? window->rootViewController() : nullptr;
    return root ? root->view() : nullptr;
}

void RootScreen::removeViewsWithTag(int tag) {
    auto root = view();
    if (!root) return;
    while (auto found = root->viewWithTag(tag)) {
        // The root may carry the tag itself; stopping here keeps the screen's own view in place.
        if (found == root) return;
        found->removeFromSuperview();
    }
}

} // namespace ui
