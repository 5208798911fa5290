#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"

#include <functional>

// A numbered circle of an answer-card grid: one plain button that fills the cell. The grid's owner
// sets its title, background image, title colour, tag and action.
class DatiCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "daTiCell";

    DatiCollectionViewCell();
    std::string className() const override { return "DatiCollectionViewCell"; }
    const std::shared_ptr<ui::Button>& daTiimg() const { return m_daTiimg; }
    // The circle's tap runs this action alone (a reused cell drops its previous one).
    void setTapAction(const void* target, std::function<void(ui::Control&)> action);
    void layoutSubviews() override;

    // The layout of the answer-card grids: circles 35/320 of the screen wide, five a row on the design.
    static ui::FlowLayout gridLayout();

private:
    std::shared_ptr<ui::Button> m_daTiimg;
};
