#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

// A project tile of the home's drop-down panel and of the project chooser: a small category line over
// the project name, or the hidden add button that covers the tile. The owner places the labels.
class XLCollectionViewCell : public ui::CollectionViewCell {
public:
    XLCollectionViewCell();
    std::string className() const override { return "XLCollectionViewCell"; }

    const std::shared_ptr<ui::Label>& oneLabel() const { return m_oneLabel; }
    const std::shared_ptr<ui::Label>& twoLabel() const { return m_twoLabel; }
    const std::shared_ptr<ui::Button>& tjBtn() const { return m_tjBtn; }

private:
    std::shared_ptr<ui::Label> m_oneLabel;
    std::shared_ptr<ui::Label> m_twoLabel;
    std::shared_ptr<ui::Button> m_tjBtn;
};
