#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// A text. Labels take no touches by default, so a label laid over a button never swallows its tap.
class Label : public View {
public:
    Label() { setUserInteractionEnabled(false); }
    explicit Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
    // A label in frame showing text in the system font of fontSize and the given colour.
    static std::shared_ptr<Label> make(Rect frame, std::string text, double fontSize = 17,
                                       Color color = Color::black());
    std::string className() const override { return "Label"; }

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    Font font() const { return m_font; }
    void setFont(Font font) { m_font = std::move(font); }
    Color textColor() const { return m_textColor; }
    void setTextColor(Color color) { m_textColor = color; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment) { m_alignment = alignment; }
    // 0 means as many lines as the text needs.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines) { m_numberOfLines = lines < 0 ? 0 : lines; }
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode) { m_lineBreakMode = mode; }
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { m_adjustsFontSize = adjusts; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    std::string visibleText() const override { return m_text; }
    // The text measured with the label's font and lines within the given width.
    Size sizeThatFits(Size size) const override;
    // The text as the label shows it in its bounds: laid out at their width, as many lines as the
    // label may have and its height holds (at least one), the last one ended as the line-break mode
    // says when text is left out. The lines are centred vertically in the bounds.
    TextLayout textLayout() const;
    // Where the first line of textLayout() starts, from the top of the bounds.
    double textTop(const TextLayout& layout) const;

private:
    std::string m_text;
    Font m_font = Font::system(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Natural;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TruncatingTail;
    bool m_adjustsFontSize = false;
    bool m_highlighted = false;
};

} // namespace ui
