#pragma once

#include "platform/ui/TextInput.h"

#include <memory>
#include <optional>

namespace ui {

class TextField;

// What a text field asks and tells its delegate. Every answer defaults to yes.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldChangeCharacters(TextField&, TextRange range,
                                                 const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
};

enum class BorderStyle { None, Line, Bezel, RoundedRect };
// When a field shows its clear button (only ever while it has text).
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// A one-line text input with a placeholder and a delegate held weakly.
class TextField : public TextInput {
public:
    TextField() = default;
    explicit TextField(Rect frame) : TextInput(frame) {}
    std::string className() const override { return "TextField"; }

    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    // The placeholder's font: the field's own unless one is set for it.
    Font placeholderFont() const { return m_placeholderFont.value_or(font()); }
    void setPlaceholderFont(Font font) { m_placeholderFont = std::move(font); }

    // Shrink to fit: a text wider than the field is shown in a smaller size of the font, down to the
    // minimum font size (0: the smallest size still read, kSmallestFontSize), and only then cut.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { m_adjustsFontSize = adjusts; }
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size) { m_minimumFontSize = size; }
    static constexpr double kSmallestFontSize = 7;
    // The font the text is shown in now: the field's font, made smaller as shrinking to fit asks. It is
    // worked out when asked (the text is measured then), never on a keystroke.
    Font fittedFont() const;
    // Where the text or the placeholder is drawn, in the bounds: inside the border's padding, right of
    // the left view and left of the clear button.
    Rect textRect() const;
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style) { m_borderStyle = style; }
    bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBegin = clears; }
    TextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode) { m_clearButtonMode = mode; }
    // Whether the clear button shows now, and where (bounds' coordinates; empty when it does not).
    bool showsClearButton() const;
    Rect clearButtonRect() const;
    // A tap on the clear button: the delegate may refuse; else the text empties, editing-changed is
    // sent, and the field begins editing if it was not.
    bool tapClearButton();
    std::shared_ptr<View> leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<View> view) { m_leftView = std::move(view); }

    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { m_delegate = delegate; }

    // A tap on the clear button clears the text; anywhere else it begins editing.
    bool tapAt(Point point) override;
    // The return key: asks the delegate, then sends editing-did-end-on-exit.
    void pressReturn() override;
    // What a person reads: the text (dots when secure), else the placeholder.
    std::string visibleText() const override;

protected:
    bool delegateShouldBegin() override;
    void delegateDidBegin() override;
    bool delegateShouldChange(TextRange range, const std::string& replacement) override;
    bool delegateShouldEnd() override;
    void delegateDidEnd() override;

private:
    std::string m_placeholder;
    std::optional<Font> m_placeholderFont;
    bool m_adjustsFontSize = false;
    double m_minimumFontSize = 0;
    BorderStyle m_borderStyle = BorderStyle::None;
    bool m_clearsOnBegin = false;
    TextFieldViewMode m_clearButtonMode = TextFieldViewMode::Never;
    std::shared_ptr<View> m_leftView;
    std::weak_ptr<TextFieldDelegate> m_delegate;
};

} // namespace ui
