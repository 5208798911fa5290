#pragma once

#include "client/App/Basics/SignInKeys.h"
#include "tests/client/Found/DiscoveryFixture.h"

#include <string>

// The live screens in the discovery tab's stack, on the stand-in server whose lives are set out from
// the test clock's start.
class LivingTest : public DiscoveryTest {
protected:
    static void signOutFully() { SignInKeys::setAccessToken(core::Value()); }
    // What the screens present modally over the tab bar, if anything.
    std::shared_ptr<ui::ViewController> presented() const {
        auto leaf = m_tabs->presentedViewController();
        return leaf ? leaf : m_nav->topViewController()->presentedViewController();
    }
    bool tapTag(int tag) {
        auto view = m_window->viewWithTag(tag);
        if (!view) return false;
        const bool taken = ui::query::tap(view);
        settle();
        return taken;
    }
};
