#include "platform/ui/TextInput.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

std::size_t utf16Length(const std::string& text) {
    std::size_t n = 0;
    for (char32_t c : codePoints(text))
        n += c >= 0x10000 ? 2 : 1;
    return n;
}

namespace {
// Byte offset of a UTF-16 position in a UTF-8 text (clamped to the end).
std::size_t byteOffset(const std::string& text, std::size_t position) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size() && units < position) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        units += len == 4 ? 2 : 1;
        i = std::min(text.size(), i + len);
    }
    return i;
}
} // namespace

bool TextInput::becomeFirstResponder() {
    if (m_editing) return true;
    if (!isEnabled() || !m_editable) return false;
    auto keep = std::static_pointer_cast<TextInput>(shared_from_this());
    if (!delegateShouldBegin()) return false;
    if (auto other = Keyboard::shared().firstResponder(); other && other.get() != this) {
        if (!other->resignFirstResponderKeepingKeyboard()) return false;
    }
    m_editing = true;
    delegateDidBegin();
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    Keyboard::shared().inputDidBegin(keep);
    return true;
}

bool TextInput::resignFirstResponder() {
    if (!m_editing) return true;
    auto keep = shared_from_this();
    if (!resignFirstResponderKeepingKeyboard()) return false;
    Keyboard::shared().inputDidEnd(*this);
    return true;
}

bool TextInput::resignFirstResponderKeepingKeyboard() {
    if (!delegateShouldEnd()) return false;
    m_editing = false;
    delegateDidEnd();
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    return true;
}

void TextInput::replace(TextRange range, const std::string& replacement) {
    std::size_t from = byteOffset(m_text, range.location);
    std::size_t to = byteOffset(m_text, range.location + range.length);
    m_text.replace(from, to - from, replacement);
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    delegateDidChange();
}

void TextInput::typeText(const std::string& text) {
    auto keep = shared_from_this();
    if (!m_editing && !becomeFirstResponder()) return;
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        std::string ch = text.substr(i, len);
        i += len;
        if (ch == "\n") {
            pressReturn();
            continue;
        }
        TextRange range{utf16Length(m_text), 0};
        if (delegateShouldChange(range, ch)) replace(range, ch);
    }
}

void TextInput::deleteBackward() {
    if (m_text.empty()) return;
    auto keep = shared_from_this();
    std::size_t length = utf16Length(m_text);
    auto cps = codePoints(m_text);
    std::size_t last = cps.back() >= 0x10000 ? 2 : 1;
    TextRange range{length - last, last};
    if (delegateShouldChange(range, "")) replace(range, "");
}

} // namespace ui
