#pragma once

#include "platform/ui/TabBarButton.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

// The bar of a tab bar controller: one button per item, side by side.
class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    TabBar() { setBackgroundColor(Color::white(0.97)); }
    std::string className() const override { return "TabBar"; }

    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    Color tintColor() const { return m_tint; }
    void setTintColor(Color color) { m_tint = color; }
    Color barTintColor() const { return m_barTint; }
    void setBarTintColor(Color color) { m_barTint = color; }
    // The grey of titles and images that are not selected.
    static Color unselectedColor() { return Color::rgb(146, 146, 146); }

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index) { m_selected = index; }
    void setItems(const std::vector<std::shared_ptr<TabBarItem>>& items);
    const std::vector<std::shared_ptr<TabBarButton>>& buttons() const { return m_buttons; }
    std::shared_ptr<TabBarButton> buttonWithTitle(const std::string& title) const;
    // Called with the index of a tapped item.
    void setSelectionHandler(std::function<void(int)> handler) { m_onSelect = std::move(handler); }

    void layoutSubviews() override;

private:
    bool m_translucent = true;
    Color m_tint = Color::systemBlue();
    Color m_barTint = Color::white(0.97);
    int m_selected = 0;
    std::vector<std::shared_ptr<TabBarButton>> m_buttons;
    std::function<void(int)> m_onSelect;
};

} // namespace ui
