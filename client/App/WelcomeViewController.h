#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class Button;
class ScrollView;
class TabBarController;
} // namespace ui

// The two welcome pages of the first launch, with an enter button that stays at the same place on
// both pages and leads into the tabs.
class WelcomeViewController : public ui::ViewController {
public:
    std::string className() const override { return "WelcomeViewController"; }
    void viewDidLoad() override;

    void initBtn();
    // Pushes a new tab bar onto this screen's own (bar-less) navigation stack.
    void goIn();
    std::shared_ptr<ui::TabBarController> createTabBar();

    std::shared_ptr<ui::ScrollView> scrollView() const { return m_scrollView; }
    std::shared_ptr<ui::Button> enterButton() const { return m_enterButton; }

private:
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::Button> m_enterButton;
};
