#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// The two purchases of the book screens, for the signed-in student. The screen is held until the
// reply has come (as a request's block held it); a screen the student has left meanwhile (popped or
// covered) pushes nothing.
struct ShopPurchase {
    // Puts count copies of the book into the cart. A reply "2" means the book was there already and
    // shows alreadyThere. Without refused, any other reply counts as added and runs added. With it,
    // only "1" does; any other reply added nothing: its ResultStr, when it has one, is shown, and
    // refused runs.
    static void addToCart(const std::shared_ptr<ui::ViewController>& screen, const std::string& bookID,
                          const std::string& count, const std::string& alreadyThere,
                          std::function<void()> added, std::function<void()> refused = {});
    // Buys count copies at once ("bookID.count") and opens the review of the new order; a reply that
    // names no order opens nothing. While a screen's order is being made, its further buys do nothing.
    static void buyNow(const std::shared_ptr<ui::ViewController>& screen, const std::string& bookID,
                       const std::string& count,
                       std::function<void(const std::string& orderID)> ordered = {});
};
