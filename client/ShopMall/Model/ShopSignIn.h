#pragma once

#include "platform/core/Value.h"

namespace ui {
class ViewController;
}

// Who may buy: a student signed in himself ("login" is "YES") with a student id ("access_token" not
// blank). A shared or stale account browses the shop but buys nothing until the student signs in.
struct ShopSignIn {
    static bool isSignedIn();
    // The stored student id as the requests send it.
    static core::Value studentID();
    // Presents the sign-in screen over the screen, in a navigation stack of its own, animated.
    static void present(ui::ViewController& screen);
    // Whether a buy-now or order reply's ResultState names a new order: not blank, not "0", not
    // negative.
    static bool isOrderID(const core::Value& state);
};
