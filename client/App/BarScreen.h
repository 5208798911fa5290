#pragma once

#include "client/App/TitleBar.h"
#include "platform/ui/ViewController.h"

#include <string>

// A screen pushed from a tab that draws its own titled bar with a back arrow (the navigation bar stays
// hidden), and hides the tab bar while it is shown by stretching the tab bar controller's view 49
// points below the screen.
class BarScreen : public ui::ViewController {
public:
    explicit BarScreen(std::string barTitle) : m_barTitle(std::move(barTitle)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pops the screen, animated.
    virtual void goBack();
    const TitleBar& titleBar() const { return m_bar; }

private:
    std::string m_barTitle;
    TitleBar m_bar;
};
