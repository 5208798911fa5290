#pragma once

#include <functional>
#include <memory>

namespace ui {
class View;
}

// The shop's more menu: "购物车" above "我的订单", white 90 × 40 buttons under the drawn bar at the
// screen's right edge, tagged as given; a tap tells the chosen button's tag (the target is the screen
// the buttons act for).
std::shared_ptr<ui::View> makeShopMenuPanel(const void* target, int panelTag, int cartTag, int ordersTag,
                                            std::function<void(int tag)> chosen);
