#pragma once

#include "client/App/Basics/SignInKeys.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/support/VeltaroTest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The question-bank screens on the stand-in server: a signed-in student, a window with a tab bar whose
// first tab is a navigation stack over a plain root screen, and readers of the server's request log.
class PracticeTest : public support::VeltaroTest {
protected:
    static constexpr const char* kService = "AppQuestionBank.asmx/";

    void SetUp() override {
        support::VeltaroTest::SetUp();
        ui::Screen::reset();
        ui::AlertCenter::shared().reset();
        signIn("10003");
        buildWindow();
    }
    // A fresh window on a screen of this size, its stack holding only its root.
    void useScreen(ui::Size size) {
        ui::Screen::setSize(size);
        buildWindow();
    }
    void buildWindow() {
        m_root = std::make_shared<ui::ViewController>();
        m_nav = ui::NavigationController::make(m_root);
        m_nav->setNavigationBarHidden(true);
        m_tabs = std::make_shared<ui::TabBarController>();
        m_tabs->setViewControllers({m_nav});
        m_window = std::make_shared<ui::Window>();
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        ui::Screen::reset();
        m_window.reset();
        m_tabs.reset();
        m_nav.reset();
        m_root.reset();
        ui::AlertCenter::shared().reset();
        support::VeltaroTest::TearDown();
    }

    static void signIn(const std::string& student) {
        SignInKeys::setAccessToken(core::Value(student));
        SignInKeys::setLogin(core::Value("YES"));
    }

    template <class Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        m_nav->pushViewController(screen, true);
        settle();
        return screen;
    }
    std::shared_ptr<ui::ViewController> top() const { return m_nav->topViewController(); }

    // The values a method received under a key of its parameter text, one per request, oldest first.
    std::vector<std::string> sent(const std::string& method, const std::string& key) const {
        std::vector<std::string> values;
        for (const auto& request : requestsTo(std::string(kService) + method))
            for (std::size_t i = 0; i < request.paramKeys.size(); ++i)
                if (request.paramKeys[i] == key && i < request.paramValues.size())
                    values.push_back(request.paramValues[i]);
        return values;
    }
    int count(const std::string& method) const { return requestCount(std::string(kService) + method); }
    // The answers sent, as "question=letters", oldest first.
    std::vector<std::string> answers() const {
        std::vector<std::string> out;
        for (const auto& request : requestsTo(std::string(kService) + "GetTestPaperAnsSingle")) {
            std::string question, letters;
            for (std::size_t i = 0; i < request.paramKeys.size() && i < request.paramValues.size(); ++i) {
                if (request.paramKeys[i] == "QuestionPKID") question = request.paramValues[i];
                if (request.paramKeys[i] == "QuesRightAns") letters = request.paramValues[i];
            }
            out.push_back(question + "=" + letters);
        }
        return out;
    }
    static std::shared_ptr<ui::AlertView> alert() {
        return std::dynamic_pointer_cast<ui::AlertView>(ui::AlertCenter::shared().top());
    }

    std::shared_ptr<ui::ViewController> m_root;
    std::shared_ptr<ui::NavigationController> m_nav;
    std::shared_ptr<ui::TabBarController> m_tabs;
    std::shared_ptr<ui::Window> m_window;
};
