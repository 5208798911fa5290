/*
 * Creates an option row with fixed frames and attaches its label and mark at the first layout.
 */
#include "client/Found/View/ClassTypeTableViewCell.h"

ClassTypeTableViewCell::ClassTypeTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      m_TypeName(std::make_shared<ui::Label>(ui::Rect(5, 5, 90, 30))),
      m_status(std::make_shared<ui::ImageView>(ui::Rect(82.5, 12.5, 15, 15))) {
    m_TypeName->setFont(ui::Font::system(15));
}

void ClassTypeTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The label's superview stands for both parts, so neither is added twice.
    if (!m_TypeName->superview()) {
        contentView()->addSubview(m_TypeName);
        contentView()->addSubview(m_status);
    }
}
