#include "platform/ui/TextView.h"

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
    if (auto d = delegate()) d->textViewDidChange(*this);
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
