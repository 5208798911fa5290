#include "platform/ui/TextView.h"

#include <algorithm>

namespace ui {

bool TextView::delegateShouldBegin() {
    auto d = delegate();
    return !d || d->textViewShouldBeginEditing(*this);
}

void TextView::delegateDidBegin() {
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
}

bool TextView::delegateShouldChange(TextRange range, const std::string& replacement) {
    if (m_clearsOnInsertion && !replacement.empty()) {
        // The shown text goes before the first insertion is offered; typing lands at the (new) end.
        m_clearsOnInsertion = false;
        setText({});
        m_markedRange.reset();
        range = {0, 0};
    }
    auto d = delegate();
    return !d || d->textViewShouldChangeText(*this, range, replacement);
}

void TextView::delegateDidChange() {
    const std::size_t length = utf16Length(text());
    if (!m_markedRange) m_selectedRange = {length, 0};
    if (auto d = delegate()) d->textViewDidChange(*this);
}

bool TextView::offer(TextRange range, const std::string& replacement, std::optional<TextRange> mark) {
    auto keep = shared_from_this();
    if (!isEditing() && !becomeFirstResponder()) return false;
    if (!delegateShouldChange(range, replacement)) return false;
    // A first insertion may have cleared the text: the change then lands at its start.
    const std::size_t length = utf16Length(text());
    if (range.location > length) range = {length, 0};
    range.length = std::min(range.length, length - range.location);
    if (mark) mark->location = range.location;
    m_markedRange = mark;
    if (mark) m_selectedRange = {mark->location + mark->length, 0};
    replace(range, replacement);
    return true;
}

void TextView::setMarkedText(const std::string& composing) {
    const TextRange range = m_markedRange.value_or(TextRange{utf16Length(text()), 0});
    std::optional<TextRange> mark;
    if (!composing.empty()) mark = TextRange{range.location, utf16Length(composing)};
    offer(range, composing, mark);
}

void TextView::commitMarkedText(const std::string& candidate) {
    const TextRange range = m_markedRange.value_or(TextRange{utf16Length(text()), 0});
    if (!offer(range, candidate, std::nullopt)) m_markedRange.reset();
}

bool TextView::delegateShouldEnd() {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(*this);
}

void TextView::delegateDidEnd() {
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
}

void TextView::pressReturn() {
    auto keep = shared_from_this();
    TextRange range{utf16Length(text()), 0};
    if (delegateShouldChange(range, "\n")) replace(range, "\n");
}

} // namespace ui
