#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"

// A numbered circle of an answer-card grid: one plain button that fills the cell. The grid's owner
// sets its title, background image, title colour, tag and action.
class DatiCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "daTiCell";

    DatiCollectionViewCell();
    std::string className() const override { return "DatiCollectionViewCell"; }
    const std::shared_ptr<ui::Button>& daTiimg() const { return m_daTiimg; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_daTiimg;
};
