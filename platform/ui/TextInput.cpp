/*
 * Edits a UTF-8 text whose positions are counted in UTF-16 units, and moves the editing focus
 * between inputs. Typing and deleting become one-character changes that pass through
 * offerKeystroke, where the delegate is asked, to replace, which changes m_text and m_length
 * together. Beginning and ending set m_editing first, then tell the delegate, the control events
 * and last the keyboard. These calls take a shared_ptr to the input itself, so it must be owned by
 * one.
 */
#include "platform/ui/TextInput.h"

#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

// Code points from 0x10000 up take two units: an "a" followed by a four-byte emoji is 5 bytes and
// 3 units.
std::size_t utf16Length(std::string_view text) {
    std::size_t n = 0;
    std::size_t length = 1;
    for (std::size_t i = 0; i < text.size(); i += length)
        n += codePointAt(text, i, length) >= 0x10000 ? 2 : 1;
    return n;
}

namespace {

// Where the character that ends at byte end starts, and its UTF-16 units, read backwards as
// codePointAt reads forwards: a byte that continues no character is one of its own.
std::size_t characterBefore(std::string_view text, std::size_t end, std::size_t& units) {
    std::size_t start = end - 1;
    // Steps back over at most three continuation bytes, as many as a four-byte character has; end
    // must be above 0.
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    std::size_t length = 1;
    const char32_t c = codePointAt(text, start, length);
    // The forward reading must finish exactly at end. With an "a" and a stray 0x80 it reads only
    // the "a", so the stray byte counts alone as one unit.
    if (start + length != end) {
        units = 1;
        return end - 1;
    }
    units = c >= 0x10000 ? 2 : 1;
    return start;
}

} // namespace

void TextInput::setText(std::string text) {
    m_text = std::move(text);
    m_length = utf16Length(m_text);
}

std::size_t TextInput::byteOffset(std::size_t position) const {
    if (position >= m_length) return m_text.size();
    std::size_t units = 0;
    std::size_t i = 0;
    if (m_length - position < position) {
        // Nearer the end: counted back from there, so an edit at the end costs no walk over the text.
        // A position inside a character lies after it, as counted from the start.
        std::size_t back = 0;
        std::size_t after = m_text.size();
        for (i = m_text.size(); i > 0 && back < m_length - position; back += units) {
            after = i;
            i = characterBefore(m_text, i, units);
        }
        // With an "a" and a four-byte emoji, position 2 falls inside the emoji: back jumps from 0
        // to 2, past the 1 wanted, so the answer is byte 5, not 1.
        return back > m_length - position ? after : i;
    }
    std::size_t length = 1;
    for (; i < m_text.size() && units < position; i += length)
        units += codePointAt(m_text, i, length) >= 0x10000 ? 2 : 1;
    return i;
}

bool TextInput::becomeFirstResponder() {
    if (m_editing) return true;
    if (!isEnabled() || !m_editable) return false;
    auto keep = std::static_pointer_cast<TextInput>(shared_from_this());
    if (!delegateShouldBegin()) return false;
    // The previous input may refuse, and then this one does not begin. No inputDidEnd is sent for
    // it, since inputDidBegin follows for this input.
    if (auto other = Keyboard::shared().firstResponder(); other && other.get() != this) {
        if (!other->resignFirstResponderKeepingKeyboard()) return false;
    }
    m_editing = true;
    delegateDidBegin();
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    Keyboard::shared().inputDidBegin(keep);
    return true;
}

void TextInput::didMoveToWindow() {
    const bool inWindow = window() != nullptr;
    const bool left = m_inWindow && !inWindow;
    m_inWindow = inWindow;
    if (!left || !m_editing) return;
    // Holds the input in case a delegate or an action drops the last other reference to it.
    auto keep = shared_from_this();
    // Not the delegate's to refuse: the input is no longer on screen.
    m_editing = false;
    delegateDidEnd();
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    Keyboard::shared().inputDidEnd(*this);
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
    const std::size_t from = byteOffset(range.location);
    const std::size_t to = byteOffset(range.location + range.length);
    // Measured before m_text changes, as the offsets above also need the old text and length.
    // Replacing the last 2 units of a 4-unit text with "c" gives 4 - 2 + 1 = 3.
    m_length =
        m_length - utf16Length(std::string_view(m_text).substr(from, to - from)) + utf16Length(replacement);
    m_text.replace(from, to - from, replacement);
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    delegateDidChange();
}

bool TextInput::offerKeystroke(TextRange range, const std::string& replacement) {
    if (!delegateShouldChange(range, replacement)) return false;
    replace(range, replacement);
    return true;
}

void TextInput::typeText(const std::string& text) {
    if (!core::isValidUtf8(text)) {
        core::log("text input: a text that is not UTF-8 was not typed");
        return;
    }
    auto keep = shared_from_this();
    if (!m_editing && !becomeFirstResponder()) return;
    std::size_t length = 1;
    for (std::size_t i = 0; i < text.size(); i += length) {
        codePointAt(text, i, length);
        const std::string character = text.substr(i, length);
        if (character == "\n") {
            pressReturn();
            continue;
        }
        // m_length is read afresh for each character, so after a refused one the next still goes
        // to the current end.
        offerKeystroke({m_length, 0}, character);
    }
}

void TextInput::deleteBackward() {
    // characterBefore needs at least one byte to step back over.
    if (m_text.empty()) return;
    auto keep = shared_from_this();
    std::size_t units = 1;
    characterBefore(m_text, m_text.size(), units);
    offerKeystroke({m_length - units, units}, "");
}

} // namespace ui
