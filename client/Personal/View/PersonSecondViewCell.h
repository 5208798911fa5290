#pragma once

#include "client/Personal/View/CustomPerSecondCellView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <array>

// The hub's interests row: the title, the number of interests and up to four chips in a 2 x 2 grid.
class PersonSecondViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell2";
    static constexpr int kChipCount = 4;

    PersonSecondViewCell();
    std::string className() const override { return "PersonSecondViewCell"; }

    const std::shared_ptr<ui::View>& postView() const { return m_postView; }
    const std::shared_ptr<ui::Label>& setName() const { return m_setName; }
    const std::shared_ptr<ui::Label>& numLabel() const { return m_numLabel; }
    // Chips 1 to 4 (customView1 .. customView4) by index 0 to 3.
    const std::shared_ptr<CustomPerSecondCellView>& customView(int index) const { return m_chips.at(index); }
    const std::shared_ptr<ui::ImageView>& rightImg() const { return m_rightImg; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_postView;
    std::shared_ptr<ui::Label> m_setName;
    std::shared_ptr<ui::Label> m_numLabel;
    std::array<std::shared_ptr<CustomPerSecondCellView>, kChipCount> m_chips;
    std::shared_ptr<ui::ImageView> m_rightImg;
};
