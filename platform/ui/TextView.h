#pragma once

#include "platform/ui/TextInput.h"

#include <memory>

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

protected:
    bool delegateShouldBegin() override;
    void delegateDidBegin() override;
    bool delegateShouldChange(TextRange range, const std::string& replacement) override;
    void delegateDidChange() override;
    bool delegateShouldEnd() override;
    void delegateDidEnd() override;

private:
    std::weak_ptr<TextViewDelegate> m_delegate;
    bool m_scrollEnabled = true;
};

} // namespace ui
