#pragma once

#include "client/App/TitleBar.h"
#include "platform/ui/ViewController.h"

#include <string>

// A screen pushed from a tab that draws its own titled bar with a back arrow (the navigation bar stays
// hidden), and hides the tab bar while it is shown by stretching the tab bar controller's view 49
// points below the screen.
class BarScreen : public ui::ViewController {
public:
    explicit BarScreen(std::string barTitle, double titleFontSize = 18)
        : m_barTitle(std::move(barTitle)), m_titleFontSize(titleFontSize) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pops the screen, animated.
    virtual void goBack();
    const TitleBar& titleBar() const { return m_bar; }

protected:
    // The title of a screen whose opener names it after it was made; read when the view loads.
    void setBarTitle(std::string title) { m_barTitle = std::move(title); }

private:
    std::string m_barTitle;
    double m_titleFontSize;
    TitleBar m_bar;
};
