#include "client/App/Basics/LateReply.h"

#include "platform/ui/NavigationController.h"

bool LateReply::isOnScreen(const ui::ViewController& screen) {
    // A popped screen, and one under another screen or in a tab not chosen, has had its disappearance.
    return screen.isVisible();
}

bool LateReply::push(ui::ViewController& screen, std::shared_ptr<ui::ViewController> next) {
    if (!isOnScreen(screen)) return false;
    auto navigation = screen.navigationController();
    if (!navigation) return false;
    navigation->pushViewController(std::move(next), true);
    return true;
}

bool LateReply::pop(ui::ViewController& screen) {
    if (!isOnScreen(screen)) return false;
    auto navigation = screen.navigationController();
    if (!navigation || navigation->topViewController().get() != &screen) return false;
    navigation->popViewController(true);
    return true;
}
