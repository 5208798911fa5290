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
