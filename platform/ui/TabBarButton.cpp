/*
 * Works out a button's look on each call from the enclosing bar and the shared item, so a changed
 * selection or tint needs no copying here.
 */
#include "platform/ui/TabBarButton.h"

#include "platform/ui/TabBar.h"

namespace ui {

std::shared_ptr<TabBar> TabBarButton::bar() const {
    return std::dynamic_pointer_cast<TabBar>(superview());
}

ImagePtr TabBarButton::displayedImage() const {
    if (!m_item) return nullptr;
    auto b = bar();
    // Outside a bar, bar() is null and the button counts as unselected.
    bool selected = b && b->selectedIndex() == m_index;
    if (selected && m_item->selectedImage()) return m_item->selectedImage();
    return m_item->image();
}

Color TabBarButton::titleColor() const {
    auto b = bar();
    if (b && b->selectedIndex() == m_index) return b->tintColor();
    return TabBar::unselectedColor();
}

std::optional<Color> TabBarButton::imageTint() const {
    auto image = displayedImage();
    if (image && image->renderingMode() == Image::RenderingMode::AlwaysOriginal) return std::nullopt;
    return titleColor();
}

} // namespace ui
