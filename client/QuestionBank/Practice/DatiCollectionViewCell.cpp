#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"

DatiCollectionViewCell::DatiCollectionViewCell() : m_daTiimg(std::make_shared<ui::Button>()) {
    contentView()->addSubview(m_daTiimg);
}

void DatiCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    m_daTiimg->setFrame({{0, 0}, contentView()->bounds().size});
}
