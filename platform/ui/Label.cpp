#include "platform/ui/Label.h"

#include "platform/ui/TextMetrics.h"

namespace ui {

Size Label::sizeThatFits(Size size) const {
    double width = size.width > 0 ? size.width : 1e9;
    return textSize(m_text, m_font, m_numberOfLines == 1 ? 1e9 : width, m_numberOfLines);
}

} // namespace ui
