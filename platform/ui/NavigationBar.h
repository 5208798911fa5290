#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

// The bar of a navigation stack: the top screen's title and, below the root, a back button titled
// with the previous screen's title ("返回" when it has none). Screens of this application mostly hide
// it and draw their own.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 64; // status bar 20 + bar 44

    NavigationBar();
    std::string className() const override { return "NavigationBar"; }

    void update(const std::string& title, bool showsBack, const std::string& backTitle);
    Label& titleLabel() { return *m_title; }
    Button& backButton() { return *m_back; }
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    Color barTintColor() const { return m_barTint; }
    void setBarTintColor(Color color) { m_barTint = color; }

    void layoutSubviews() override;

private:
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Button> m_back;
    bool m_translucent = true;
    Color m_barTint = Color::white(0.97);
};

} // namespace ui
