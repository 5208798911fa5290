#pragma once

#include "platform/ui/TextInput.h"

#include <memory>
#include <optional>

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldChangeText(TextView&, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
};

// A multi-line text input; the return key types a line break (offered to the delegate like any
// character). Its delegate is held weakly.
class TextView : public TextInput {
public:
    TextView() { setFont(Font::system(12)); }
    explicit TextView(Rect frame) : TextInput(frame) { setFont(Font::system(12)); }
    std::string className() const override { return "TextView"; }

    std::shared_ptr<TextViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { m_delegate = delegate; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

    void pressReturn() override;
    std::string visibleText() const override { return text(); }

    // The selection in UTF-16 units; a length of 0 is the caret. Typing still goes to the end.
    TextRange selectedRange() const { return m_selectedRange; }
    void setSelectedRange(TextRange range) { m_selectedRange = range; }

    // The first insertion replaces the whole text shown (a deletion does not count); the delegate is
    // asked for the replacement of the whole text.
    bool clearsOnInsertion() const { return m_clearsOnInsertion; }
    void setClearsOnInsertion(bool clears) { m_clearsOnInsertion = clears; }

    // Composing, as a keyboard of a language that composes does it: the composing text replaces the
    // text being composed (or is put at the end when nothing is), offered to the delegate like any
    // change and marked, so the delegate sees it marked while it is told of the change. An empty
    // text ends the composing and removes what was composed.
    void setMarkedText(const std::string& composing);
    // The candidate chosen: replaces the composed text (through the delegate) and ends the composing.
    void commitMarkedText(const std::string& candidate);
    // The text being composed, if any.
    std::optional<TextRange> markedTextRange() const { return m_markedRange; }
    // Ends the composing and keeps the text as it is (a program set the text in place).
    void forgetMarkedText() { m_markedRange.reset(); }

protected:
    bool offerKeystroke(TextRange range, const std::string& replacement) override;
    bool delegateShouldBegin() override;
    void delegateDidBegin() override;
    bool delegateShouldChange(TextRange range, const std::string& replacement) override;
    void delegateDidChange() override;
    bool delegateShouldEnd() override;
    void delegateDidEnd() override;

private:
    // Asks the delegate for a change, the whole text's replacement when the first insertion clears it;
    // when allowed, the range is where the change lands.
    bool ask(TextRange& range, const std::string& replacement);
    // Offers a change to the delegate and applies it when allowed, with the mark given.
    bool offer(TextRange range, const std::string& replacement, std::optional<TextRange> mark);

    std::weak_ptr<TextViewDelegate> m_delegate;
    bool m_scrollEnabled = true;
    bool m_clearsOnInsertion = false;
    TextRange m_selectedRange;
    std::optional<TextRange> m_markedRange;
};

} // namespace ui
