/*
 * Adds the behaviour of a one-line field to TextInput: editing steps are put to the delegate, and
 * the clear button, text area and font size are worked out. Nothing of this geometry is stored:
 * fittedFont measures against textRect, which depends on clearButtonRect, which depends on the
 * current text and editing state. The delegate is locked anew for each question, and a missing one
 * counts as consent.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace ui {

bool TextField::delegateShouldBegin() {
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(*this);
}

void TextField::delegateDidBegin() {
    // Clearing comes first, so the delegate already finds the field empty when it hears that
    // editing began.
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

Rect TextField::textRect() const {
    const Size size = bounds().size;
    double padding = 0;
    switch (m_borderStyle) {
    case BorderStyle::RoundedRect:
        padding = 7;
        break;
    case BorderStyle::Line:
    case BorderStyle::Bezel:
        padding = 4;
        break;
    case BorderStyle::None:
        break;
    }
    double left = padding;
    // A left view replaces the border's padding on that side instead of adding to it.
    if (m_leftView) left = m_leftView->frame().width() + 2;
    double right = size.width - padding;
    // In a rounded field 200 wide the button starts at 176, so the text ends at 172 rather than
    // 193.
    if (const Rect button = clearButtonRect(); !button.isEmpty()) right = std::min(right, button.x() - 4);
    return {left, 0, std::max(0.0, right - left), size.height};
}

Font TextField::fittedFont() const {
    Font fitted = font();
    if (!m_adjustsFontSize || text().empty() || fitted.size <= 0) return fitted;
    const std::string shown = isSecureTextEntry() ? visibleText() : text();
    const double width = textWidth(shown, fitted);
    const double room = textRect().width();
    if (width <= room) return fitted;
    // Widths grow with the size in proportion: the size that fits is found in one step, in half points.
    const double smallest =
        std::min(fitted.size, m_minimumFontSize > 0 ? m_minimumFontSize : kSmallestFontSize);
    // Rounding down keeps the text within the room: size 17 with a width of 200 and room for 150
    // gives 12.75, so 12.5. The lower bound is capped at the field's own size, so a small font is
    // never enlarged.
    fitted.size = std::max(smallest, std::floor(fitted.size * room / width * 2) / 2);
    return fitted;
}

bool TextField::tapClearButton() {
    // The delegate and the action handlers may drop the last reference to the field, which must
    // live until the return.
    auto keep = shared_from_this();
    if (!showsClearButton()) return false;
    // A refusal still counts as a handled tap.
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return true;
    // The result is ignored: the text is cleared even if editing does not begin.
    if (!isEditing()) becomeFirstResponder();
    setText({});
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    return true;
}

bool TextField::tapAt(Point point) {
    Rect button = clearButtonRect();
    // The button's touch area reaches a few points around the circle, as a finger is wider.
    Rect touch(button.x() - 6, 0, button.width() + 11, bounds().height());
    // While the button is hidden its rectangle is empty, but the widened one would still cover a
    // strip at the left edge, hence the first check.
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
    // The placeholder is returned before the secure check, so it is never turned into dots.
    if (text().empty()) return m_placeholder;
    if (!isSecureTextEntry()) return text();
    std::string dots;
    for (std::size_t i = 0, n = textLength(); i < n; ++i)
        dots += "\xE2\x80\xA2";
    return dots;
}

} // namespace ui
