/*
 * Gives the tests a signed-in student, a window and freshly reset shared UI objects, together with
 * helpers to open a screen, find its views, tap its buttons and read alerts and requests. Alerts,
 * the keyboard, the image cache and notifications are shared by the whole process, so they are
 * reset before each test to keep one from seeing another's leftovers. Tests normally begin with
 * push or openEditor, then act through tap, which settles the loop, so the effects can be checked
 * on the next line.
 */
#pragma once

#include "client/App/Basics/SignInKeys.h"
#include "client/Personal/Controllers/PersonMainDetailsViewController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/VeltaroTest.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The personal centre's screens against the in-process stand-in server, with a student signed in.
class PersonalTest : public support::VeltaroTest {
protected:
    // Serves as the access token. A test that needs another student sets a different token before
    // it opens a screen.
    static constexpr const char* kStudent = "10001";

    void SetUp() override {
        // The base class is set up first and torn down last, so the resets and the sign-in below
        // happen while its environment stands.
        support::VeltaroTest::SetUp();
        ui::Screen::reset();
        ui::AlertCenter::shared().reset();
        ui::Keyboard::shared().reset();
        ui::Application::shared().reset();
        ui::ImagePickerController::reset();
        // A picture kept from an earlier test is shown without a fetch.
        ui::ImageLoader::clearCache();
        core::NotificationCenter::defaultCenter().reset();
        SignInKeys::setAccessToken(core::Value(kStudent));
        SignInKeys::setLogin(core::Value(SignInKeys::kLoginYes));
        m_window = std::make_shared<ui::Window>();
    }

    void TearDown() override {
        // The window goes first and lets go of its stack before the shared objects are reset.
        m_window.reset();
        ui::ImagePickerController::reset();
        ui::AlertCenter::shared().reset();
        ui::Keyboard::shared().reset();
        support::VeltaroTest::TearDown();
    }

    // The screen pushed on a stack above a plain root, in the window; the loop settled.
    std::shared_ptr<ui::NavigationController> push(const std::shared_ptr<ui::ViewController>& screen) {
        // The plain root gives a screen something to be popped to: after it closes itself the
        // stack has one controller left. Each call makes a new root and stack, which replace the
        // earlier ones in the window.
        m_root = std::make_shared<ui::ViewController>();
        auto stack = ui::NavigationController::make(m_root);
        stack->setNavigationBarHidden(true);
        m_window->setRootViewController(stack);
        m_window->makeKeyAndVisible();
        stack->pushViewController(screen, false);
        settle();
        return stack;
    }

    // The nickname ("昵称") or introduction ("个人介绍") editor, opened on text as the hub opens it.
    std::shared_ptr<PersonMainDetailsViewController> openEditor(const std::string& mode,
                                                                const std::string& text) {
        auto editor = std::make_shared<PersonMainDetailsViewController>();
        // The mode and the text are set before the push, which makes the editor appear. Any mode
        // other than "昵称" fills the introduction.
        editor->setLabName(mode);
        if (mode == "昵称")
            editor->setNickStr(text);
        else
            editor->setIntroStr(text);
        push(editor);
        return editor;
    }

    // The first view below root, depth first, that passes test; hidden views are skipped.
    static std::shared_ptr<ui::View> find(const std::shared_ptr<ui::View>& root,
                                          const std::function<bool(ui::View&)>& test) {
        // A hidden view cuts off everything below it, even children that are not hidden
        // themselves. A null root simply finds nothing.
        if (!root || root->isHidden()) return nullptr;
        if (test(*root)) return root;
        for (const auto& child : root->subviews())
            if (auto found = find(child, test)) return found;
        return nullptr;
    }
    // Counts root itself if it passes, and leaves out hidden views with all that lies below them,
    // as find does.
    static int count(const std::shared_ptr<ui::View>& root, const std::function<bool(ui::View&)>& test) {
        if (!root || root->isHidden()) return 0;
        int n = test(*root) ? 1 : 0;
        for (const auto& child : root->subviews())
            n += count(child, test);
        return n;
    }
    // The title must match to the blank: "完  成" is found only with both of its spaces. If several
    // buttons share a title, the first in depth-first order is taken; null if there is none.
    static std::shared_ptr<ui::Button> button(const std::shared_ptr<ui::ViewController>& screen,
                                              const std::string& title) {
        return std::dynamic_pointer_cast<ui::Button>(find(screen->view(), [&](ui::View& view) {
            auto* button = dynamic_cast<ui::Button*>(&view);
            return button && button->currentTitle() == title;
        }));
    }
    // Compares a visible label's whole text, so a part of a longer text does not count.
    static bool shows(const std::shared_ptr<ui::ViewController>& screen, const std::string& text) {
        return find(screen->view(), [&](ui::View& view) {
                   auto* label = dynamic_cast<ui::Label*>(&view);
                   return label && label->text() == text;
               }) != nullptr;
    }
    void tap(const std::shared_ptr<ui::ViewController>& screen, const std::string& title) {
        auto target = button(screen, title);
        // Ends this helper only; the calling test continues after the failure.
        ASSERT_TRUE(target) << "no button " << title;
        target->tap();
        settle();
    }

    // Title and message joined by a slash, as in "温馨提示/请输入昵称". Empty when no alert view is on top,
    // so comparing with "" checks that none is shown.
    static std::string topAlert() {
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertCenter::shared().top());
        return alert ? alert->title() + "/" + alert->message() : std::string();
    }
    static bool logged(const std::string& line) {
        const auto& lines = core::logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The parameter values of the last request to path, by key.
    std::string sent(const std::string& path, const std::string& key) const {
        const auto requests = requestsTo(path);
        // "(none)" marks a missing request or key, which keeps it apart from a parameter that was
        // sent empty.
        if (requests.empty()) return "(none)";
        const auto& last = requests.back();
        // Keys and values are two lists in step, so the index of the key finds its value; the
        // first match wins if a key is repeated.
        for (std::size_t i = 0; i < last.paramKeys.size(); ++i)
            if (last.paramKeys[i] == key) return last.paramValues[i];
        return "(none)";
    }

    // Holds the stack through its root controller, so a test may ignore the stack that push
    // returns.
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::ViewController> m_root;
};
