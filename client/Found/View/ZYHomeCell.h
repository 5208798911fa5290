#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ZYFood;

// A row of the discovery home's news list: the picture, the title and the summary of one item.
class ZYHomeCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "homeCell";

    ZYHomeCell();
    std::string className() const override { return "ZYHomeCell"; }

    // Fills the row from an item; the item itself is not kept.
    void setFood(const ZYFood& food);
    // The height of every row (the argument is not read): 100 on a screen 320 points wide, else
    // width × 135 / 568.
    static double loadCellHeightWithDict(const void* ignored = nullptr);

    const std::shared_ptr<ui::ImageView>& headImageView() const { return m_headImageView; }
    const std::shared_ptr<ui::Label>& titleLB() const { return m_titleLB; }
    const std::shared_ptr<ui::Label>& infoLB() const { return m_infoLB; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_headImageView;
    std::shared_ptr<ui::Label> m_titleLB;
    std::shared_ptr<ui::Label> m_infoLB;
};
