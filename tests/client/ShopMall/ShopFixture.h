#pragma once

#include "tests/client/Found/CourseFixture.h"

#include "client/App/PersonViewController.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "client/ShopMall/Model/ShopFormat.h"
#include "platform/ui/TextMetrics.h"

#include <cmath>

#include <string>
#include <vector>

// The shop's screens over the stand-in server, the first student (10001) signed in unless a test
// says otherwise. His seeded cart holds the courses 30001 (1600.00) and 30005 (128.50) and the books
// 30002 (55.00), 30003 (two copies, 67.60) and 30006 (30).
class ShopTest : public CourseTest {
protected:
    static constexpr const char* kStudent = "10001";

    void SetUp() override {
        CourseTest::SetUp();
        signIn(kStudent);
    }

    // The values of one parameter in every request to a method, oldest first.
    std::vector<std::string> sent(const std::string& path, const std::string& key) const {
        std::vector<std::string> values;
        for (const auto& request : requestsTo(path))
            values.push_back(param(request, key));
        return values;
    }
    // The sign-in stack presented over the application, if any, and its dismissal.
    std::shared_ptr<ui::ViewController> presentedSignIn() const {
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(m_tabs->presentedViewController());
        if (!stack || !std::dynamic_pointer_cast<PersonViewController>(stack->topViewController()))
            return nullptr;
        return stack;
    }
    void dismissPresented() {
        if (auto presented = m_tabs->presentedViewController()) presented->dismissViewController(false);
        settle();
    }
    static core::Value json(const std::string& text) {
        return core::Value::parseJson(text).value_or(core::Value());
    }
    // The messages of every alert shown so far, oldest first.
    static std::vector<std::string> alertMessages() {
        std::vector<std::string> messages;
        for (const auto& prompt : ui::AlertCenter::shared().history())
            messages.push_back(prompt->message());
        return messages;
    }
};
