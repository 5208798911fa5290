#include "platform/ui/Label.h"

#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A line counts as fitting when nine tenths of it lie in the box: a box sized for n lines with a
// little rounding still shows n.
int linesThatFit(double height, double lineHeight) {
    if (lineHeight <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor(height / lineHeight + 0.1)));
}

} // namespace

std::shared_ptr<Label> Label::make(Rect frame, std::string text, double fontSize, Color color) {
    auto label = std::make_shared<Label>(frame);
    label->setText(std::move(text));
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    return label;
}

Size Label::sizeThatFits(Size size) const {
    double width = size.width > 0 ? size.width : 1e9;
    return TextLayout::make(m_text, m_font, m_numberOfLines == 1 ? 1e9 : width, m_numberOfLines,
                            m_lineBreakMode)
        .size();
}

TextLayout Label::textLayout() const {
    Font font = m_font;
    const double width = bounds().width();
    if (m_numberOfLines == 1 && m_adjustsFontSize) {
        // One line that would not fit is drawn smaller, down to half its size.
        double natural = textWidth(m_text, font);
        if (natural > width && natural > 0) font.size = std::max(font.size / 2, font.size * width / natural);
    }
    int lines = linesThatFit(bounds().height(), font.lineHeight());
    if (m_numberOfLines > 0) lines = std::min(lines, m_numberOfLines);
    return TextLayout::make(m_text, font, width, lines, m_lineBreakMode);
}

double Label::textTop(const TextLayout& layout) const {
    return (bounds().height() - static_cast<double>(layout.lines().size()) * layout.lineHeight()) / 2;
}

} // namespace ui
