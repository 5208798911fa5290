/*
 * Sends the two purchase requests for the stored student id and turns each ResultState into an
 * alert, a callback or a pushed order screen. Both reply handlers capture the screen and the
 * callbacks by value, since they run after the call has returned. buyNow also marks its screen in
 * a list shared by all calls; the mark is set before the request goes out and taken away by
 * whichever handler answers, success or failure.
 */
#include "client/ShopMall/Model/ShopPurchase.h"

#include "client/App/Basics/blankString.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/HTTPRequest/ShoppingHTTPRequest.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/ShopMall/Model/ShopSignIn.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <vector>

void ShopPurchase::addToCart(const std::shared_ptr<ui::ViewController>& screen, const std::string& bookID,
                             const std::string& count, const std::string& alreadyThere,
                             std::function<void()> added, std::function<void()> refused) {
    ShoppingHTTPRequest::sharedInstance()->addShopStudentID(
        ShopSignIn::studentID().text(), bookID, count, "C", true,
        [screen, alreadyThere, added = std::move(added),
         refused = std::move(refused)](const net::RequestOperation&, const core::Value& reply) {
            // "2" is settled first and returns, so neither added nor refused runs for a book that
            // was there already.
            const std::string state = reply["ResultState"].text();
            if (state == "2") {
                ui::AlertView::make("温馨提示", alreadyThere, nullptr, "确定")->show();
                return;
            }
            // Without refused this block is skipped: a reply of "0" then goes on to added, while
            // with refused it is logged and ends here.
            if (refused && state != "1") {
                core::log("AddToShoppingCart: nothing added (" + state + ")");
                if (const std::string text = scalarText(reply["ResultStr"]); !isBlankString(text))
                    ui::AlertView::make("温馨提示", text, nullptr, "确定")->show();
                refused();
                return;
            }
            if (added) added();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            // A failed request is only logged; neither callback runs.
            core::log("AddToShoppingCart: " + error.description);
        });
}

namespace {

// The screens whose purchase is on its way.
std::vector<std::weak_ptr<ui::ViewController>>& buying() {
    // Weak pointers, so a mark by itself keeps no screen alive. The list has no lock, so buys and
    // their replies belong on one thread.
    static std::vector<std::weak_ptr<ui::ViewController>> screens;
    return screens;
}

// Marks of destroyed screens are dropped first, which keeps the list short. Comparing through
// lock() rather than by raw address means a new screen at a reused address is not taken for the
// old one.
bool isBuying(const std::shared_ptr<ui::ViewController>& screen) {
    std::erase_if(buying(), [](const auto& held) { return held.expired(); });
    return std::any_of(buying().begin(), buying().end(),
                       [&](const auto& held) { return held.lock() == screen; });
}

// Must run on both the success and the failure path; a mark left behind would block further buys
// for as long as that screen lives.
void bought(const std::shared_ptr<ui::ViewController>& screen) {
    std::erase_if(buying(), [&](const auto& held) { return held.expired() || held.lock() == screen; });
}

} // namespace

void ShopPurchase::buyNow(const std::shared_ptr<ui::ViewController>& screen, const std::string& bookID,
                          const std::string& count, std::function<void(const std::string& orderID)> ordered) {
    // One order however often a screen's button is tapped while it is being made (a slow reply
    // outlasts the tap's debounce).
    if (isBuying(screen)) return;
    // Marked before the request is sent, so a second tap finds the mark however soon it comes.
    buying().push_back(screen);
    ShoppingHTTPRequest::sharedInstance()->GenerateOrdersStudentID(
        ShopSignIn::studentID().text(), bookID + "." + count, "来自iOS", true,
        [screen, ordered = std::move(ordered)](const net::RequestOperation&, const core::Value& reply) {
            // Released before the state is looked at, so a reply that names no order also lets the
            // student try again.
            bought(screen);
            const core::Value& state = reply["ResultState"];
            if (!ShopSignIn::isOrderID(state)) {
                core::log("SubmitBuy: no order made (" + state.text() + ")");
                return;
            }
            // The caller hears of the order id before the order screen is pushed.
            if (ordered) ordered(state.text());
            auto order = std::make_shared<ResumeOrderViewController>();
            order->setOrderID(state.text());
            LateReply::push(*screen, order);
        },
        [screen](const net::RequestOperation&, const net::Error& error) {
            bought(screen);
            core::log("SubmitBuy: " + error.description);
        });
}
