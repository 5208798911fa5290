#include "client/QuestionBank/Practice/HeaderReusableView.h"

#include "platform/ui/Screen.h"

HeaderReusableView::HeaderReusableView() {
    m_label = std::make_shared<ui::Label>(ui::Rect(ui::scaleWidth(15), 10, ui::Screen::width(), 40));
    m_label->setFont(ui::Font::system(16));
    m_label->setTextColor(ui::Color::rgb(155, 155, 155));
}

void HeaderReusableView::layoutSubviews() {
    // The label joins once the header is owned (a view cannot adopt views while it is being made).
    if (m_label->superview().get() != this) addSubview(m_label);
}
