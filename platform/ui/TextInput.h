#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <string>
#include <string_view>

namespace ui {

// A range of a text in UTF-16 units, as the platform's delegates receive it.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// UTF-16 length of a UTF-8 text.
std::size_t utf16Length(std::string_view text);

enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress, DecimalPad, Url };
enum class ReturnKeyType { Default, Done, Go, Next, Search, Send };

// What text fields and text views share: the text, editing as first responder with the keyboard
// stand-in, and typing through the delegate one character at a time. A keystroke at the end of the
// text costs the same however long the text is, so that typing a long text is linear.
class TextInput : public Control {
public:
    TextInput() = default;
    explicit TextInput(Rect frame) : Control(frame) {}

    const std::string& text() const { return m_text; }
    // Setting the text in code asks no delegate and sends no event.
    void setText(std::string text);
    // The text's length in UTF-16 units, kept as the text changes, so a keystroke at the end costs
    // nothing in the length of what was typed before it.
    std::size_t textLength() const { return m_length; }
    Font font() const { return m_font; }
    void setFont(Font font) { m_font = std::move(font); }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment) { m_alignment = alignment; }
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    bool isFirstResponder() const { return m_editing; }
    bool isEditing() const { return m_editing; }
    // Begin editing: the delegate may refuse; begin-editing is told before the keyboard shows.
    bool becomeFirstResponder();
    // End editing: the delegate may refuse; the keyboard hides after end-editing.
    bool resignFirstResponder();

    // Typing, as the keyboard does it: each character is offered to the delegate at the end of the
    // text and inserted only when the delegate allows it. Begins editing first when needed. A text
    // that is not UTF-8 is no keyboard's: nothing of it is typed.
    void typeText(const std::string& text);
    // The delete key: offers the removal of the last character.
    void deleteBackward();
    // The return key.
    virtual void pressReturn() {}

    bool isTappable() const override { return true; }
    bool tap() override { return becomeFirstResponder(); }
    // An input that leaves the window it was edited in ends its editing, and the keyboard goes: a
    // screen popped or covered by the next one takes its keyboard with it.
    void didMoveToWindow() override;

protected:
    virtual bool delegateShouldBegin() { return true; }
    virtual void delegateDidBegin() {}
    virtual bool delegateShouldChange(TextRange range, const std::string& replacement) { return true; }
    virtual void delegateDidChange() {}
    virtual bool delegateShouldEnd() { return true; }
    virtual void delegateDidEnd() {}
    // The text after a replacement went through.
    void replace(TextRange range, const std::string& replacement);
    // A key pressed: the change offered to the delegate and made when it is allowed.
    virtual bool offerKeystroke(TextRange range, const std::string& replacement);

private:
    // Ends editing without hiding the keyboard (focus moves to another input).
    bool resignFirstResponderKeepingKeyboard();

    // Where a UTF-16 position lies in the text, in bytes (the end for a position past it).
    std::size_t byteOffset(std::size_t position) const;

    std::string m_text;
    std::size_t m_length = 0;
    Font m_font = Font::system(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Natural;
    bool m_secure = false;
    bool m_editable = true;
    bool m_editing = false;
    bool m_inWindow = false;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
};

} // namespace ui
