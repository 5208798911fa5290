#include "platform/ui/TextField.h"

namespace ui {

bool TextField::delegateShouldBegin() {
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(*this);
}

void TextField::delegateDidBegin() {
    if (m_clearsOnBegin) setText({});
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
}

bool TextField::delegateShouldChange(TextRange range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textFieldShouldChangeCharacters(*this, range, replacement);
}

bool TextField::delegateShouldEnd() {
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(*this);
}

void TextField::delegateDidEnd() {
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
}

bool TextField::showsClearButton() const {
    if (text().empty()) return false;
    switch (m_clearButtonMode) {
    case TextFieldViewMode::Always:
        return true;
    case TextFieldViewMode::WhileEditing:
        return isEditing();
    case TextFieldViewMode::UnlessEditing:
        return !isEditing();
    case TextFieldViewMode::Never:
        return false;
    }
    return false;
}

Rect TextField::clearButtonRect() const {
    if (!showsClearButton()) return {};
    const double side = 19;
    const Size size = bounds().size;
    return {size.width - 5 - side, (size.height - side) / 2, side, side};
}

bool TextField::tapClearButton() {
    auto keep = shared_from_this();
    if (!showsClearButton()) return false;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return true;
    if (!isEditing()) becomeFirstResponder();
    setText({});
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::tapAt(Point point) {
    Rect button = clearButtonRect();
    // The button's touch area reaches a few points around the circle, as a finger is wider.
    Rect touch(button.x() - 6, 0, button.width() + 11, bounds().height());
    if (!button.isEmpty() && touch.contains(point)) return tapClearButton();
    return tap();
}

void TextField::pressReturn() {
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->textFieldShouldReturn(*this)) return;
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

std::string TextField::visibleText() const {
    if (text().empty()) return m_placeholder;
    if (!isSecureTextEntry()) return text();
    std::string dots;
    for (std::size_t i = 0, n = utf16Length(text()); i < n; ++i)
        dots += "\xE2\x80\xA2";
    return dots;
}

} // namespace ui
