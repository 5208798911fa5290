#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TabBarItem.h"

#include <memory>
#include <optional>

namespace ui {

class TabBar;

// One item of a tab bar as drawn: its image (the selected image while selected) and its title. The
// selected title takes the bar's tint colour; an image is tinted unless it is drawn in its own colours.
class TabBarButton : public Control {
public:
    TabBarButton(std::shared_ptr<TabBarItem> item, int index) : m_item(std::move(item)), m_index(index) {}
    std::string className() const override { return "TabBarButton"; }

    const std::shared_ptr<TabBarItem>& item() const { return m_item; }
    int index() const { return m_index; }
    std::string title() const { return m_item ? m_item->title() : std::string(); }
    ImagePtr displayedImage() const;
    Color titleColor() const;
    // The colour the image is tinted with, nothing when drawn in its own colours.
    std::optional<Color> imageTint() const;

    std::string visibleText() const override { return title(); }

private:
    std::shared_ptr<TabBar> bar() const;

    std::shared_ptr<TabBarItem> m_item;
    int m_index;
};

} // namespace ui
