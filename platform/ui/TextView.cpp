/*
 * Puts the delegate between a change and the text: ask() settles the range and gets the answer,
 * replace() applies it, and a refusal stops before the text is touched. Composing takes the same
 * path through offer(), which also carries the marked range. Without a living delegate, questions
 * are answered yes and notices are dropped.
 */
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
    auto d = delegate();
    return !d || d->textViewShouldChangeText(*this, range, replacement);
}

void TextView::delegateDidChange() {
    // While text is marked, the caret that offer() has set stays; otherwise it goes to the end.
    if (!m_markedRange) m_selectedRange = {textLength(), 0};
    if (auto d = delegate()) d->textViewDidChange(*this);
}

bool TextView::ask(TextRange& range, const std::string& replacement) {
    // The first insertion replaces the whole text shown: it is offered so, and the text goes only
    // when the delegate allows it; a refused keystroke leaves the text and the clearing as they were.
    const bool clears = m_clearsOnInsertion && !replacement.empty();
    // With "abc" shown, typing "x" at {3, 0} is offered as {0, 3}.
    if (clears) range = {0, textLength()};
    if (!delegateShouldChange(range, replacement)) return false;
    if (clears) {
        m_clearsOnInsertion = false;
        m_markedRange.reset();
    }
    // The delegate may have changed the text while it was asked.
    const std::size_t length = textLength();
    // A range {5, 2} in a text now 6 long becomes {5, 1}; one that starts past the end becomes an
    // insertion there.
    if (range.location > length) range = {length, 0};
    range.length = std::min(range.length, length - range.location);
    return true;
}

bool TextView::offerKeystroke(TextRange range, const std::string& replacement) {
    if (!ask(range, replacement)) return false;
    replace(range, replacement);
    return true;
}

bool TextView::offer(TextRange range, const std::string& replacement, std::optional<TextRange> mark) {
    auto keep = shared_from_this();
    if (!isEditing() && !becomeFirstResponder()) return false;
    if (!ask(range, replacement)) return false;
    // ask() may have moved the range, to 0 when the text is cleared, so the mark follows it. ask()
    // may also drop the old mark, so the new one is set after it.
    if (mark) mark->location = range.location;
    m_markedRange = mark;
    if (mark) m_selectedRange = {mark->location + mark->length, 0};
    replace(range, replacement);
    return true;
}

void TextView::setMarkedText(const std::string& composing) {
    const TextRange range = m_markedRange.value_or(TextRange{textLength(), 0});
    std::optional<TextRange> mark;
    if (!composing.empty()) mark = TextRange{range.location, utf16Length(composing)};
    offer(range, composing, mark);
}

void TextView::commitMarkedText(const std::string& candidate) {
    const TextRange range = m_markedRange.value_or(TextRange{textLength(), 0});
    // A refused candidate still ends the composing: the composed text stays, unmarked.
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
    offerKeystroke({textLength(), 0}, "\n");
}

} // namespace ui
