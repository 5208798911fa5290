/*
 * Builds a two-button menu panel whose buttons share one callback and are told apart by their tags
 * alone.
 */
#include "client/App/Basics/ShopMenu.h"

#include "client/App/WeakAction.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <utility>

std::shared_ptr<ui::View> makeShopMenuPanel(const void* target, int panelTag, int cartTag, int ordersTag,
                                            std::function<void(int tag)> chosen) {
    // The height is the two 40-point rows below, and the x keeps the panel flush right: a screen
    // 320 wide puts it at 230.
    auto panel = std::make_shared<ui::View>(ui::Rect(ui::Screen::width() - 90, ui::scaleHeight(64), 90, 80));
    panel->setTag(panelTag);
    const std::pair<int, const char*> entries[] = {{cartTag, "购物车"}, {ordersTag, "我的订单"}};
    double y = 0;
    for (const auto& [tag, title] : entries) {
        auto button = std::make_shared<ui::Button>(ui::Rect(0, y, 90, 40));
        button->setTag(tag);
        button->setTitle(title);
        button->setTitleColor(ui::Color::rgb(25, 25, 25));
        button->setFont(ui::Font::system(15));
        button->setBackgroundColor(ui::Color::white());
        button->setBorderWidth(0.5);
        button->setBorderColor(ui::Color::rgb(235, 235, 235));
        button->setClipsToBounds(true);
        // Each button keeps its own copy of chosen, which is called without a test, so the caller
        // must not pass an empty function.
        onTap(*button, target, [chosen](ui::Control& sender) { chosen(sender.tag()); });
        panel->addSubview(button);
        y += 40;
    }
    return panel;
}
