/*
 * Stores a button's looks per control state and works out what to show when asked. Setters write
 * one map entry, the getters by state read through lookup(), and sizeThatFits() measures what the
 * current state shows.
 */
#include "platform/ui/Button.h"

#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace ui {

Button::Button(Type type) : m_type(type), m_titleLabel(std::make_shared<Label>()) {
    m_titleLabel->setFont(Font::system(type == Type::System ? 15 : 18));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
}

Button::Button(Rect frame, Type type) : Button(type) {
    setFrame(frame);
}

// Tries the exact state, then Selected if that bit is combined with others, then Normal. With
// values for Normal and Selected, selected-and-highlighted gives the Selected one, while
// highlighted alone gives Normal. The pointer leads into the map, so use it before the entry
// changes; null means no value was found.
template <class T> const T* Button::lookup(const std::map<unsigned, T>& values, ControlState state) {
    auto s = static_cast<unsigned>(state);
    auto it = values.find(s);
    if (it != values.end()) return &it->second;
    auto selected = static_cast<unsigned>(ControlState::Selected);
    if ((s & selected) && s != selected) {
        it = values.find(selected);
        if (it != values.end()) return &it->second;
    }
    it = values.find(static_cast<unsigned>(ControlState::Normal));
    return it != values.end() ? &it->second : nullptr;
}

void Button::setTitle(const std::string& title, ControlState state) {
    // An empty title is still an entry, so it hides the Normal title in this state.
    m_titles[static_cast<unsigned>(state)] = title;
}

void Button::setTitleColor(Color color, ControlState state) {
    m_titleColors[static_cast<unsigned>(state)] = color;
}

void Button::setImage(ImagePtr image, ControlState state) {
    // Null removes the entry, which brings the fallback back into play.
    if (image)
        m_images[static_cast<unsigned>(state)] = std::move(image);
    else
        m_images.erase(static_cast<unsigned>(state));
}

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
    if (image)
        m_backgroundImages[static_cast<unsigned>(state)] = std::move(image);
    else
        m_backgroundImages.erase(static_cast<unsigned>(state));
}

std::string Button::titleForState(ControlState state) const {
    const auto* t = lookup(m_titles, state);
    return t ? *t : std::string();
}

Color Button::titleColorForState(ControlState state) const {
    if (const auto* c = lookup(m_titleColors, state)) return *c;
    return m_type == Type::System ? m_tintColor : Color::white();
}

ImagePtr Button::imageForState(ControlState state) const {
    const auto* i = lookup(m_images, state);
    return i ? *i : nullptr;
}

ImagePtr Button::backgroundImageForState(ControlState state) const {
    const auto* i = lookup(m_backgroundImages, state);
    return i ? *i : nullptr;
}

// The offered size is ignored. Title 40 by 18, image 20 by 24 and content insets of 5 all round
// give 70 by 34; an 80 by 30 background image widens that to 80 by 34.
Size Button::sizeThatFits(Size) const {
    Size title = textSize(currentTitle(), font());
    Size image = currentImage() ? currentImage()->size() : Size{};
    double w = title.width + image.width + m_contentInsets.left + m_contentInsets.right;
    double h = std::max(title.height, image.height) + m_contentInsets.top + m_contentInsets.bottom;
    if (auto bg = currentBackgroundImage()) {
        w = std::max(w, bg->size().width);
        h = std::max(h, bg->size().height);
    }
    return {w, h};
}

} // namespace ui
