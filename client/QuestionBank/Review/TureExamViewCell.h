#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

// A paper row of the past-paper and practice-history lists: the paper's name, the participants, a
// divider, the status text and the status icon on the right. The screens change texts and the icon.
class TureExamViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell";

    explicit TureExamViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "TureExamViewCell"; }

    const std::shared_ptr<ui::Label>& tureExamLab() const { return m_tureExamLab; }
    const std::shared_ptr<ui::Label>& canYuLab() const { return m_canYuLab; }
    const std::shared_ptr<ui::ImageView>& line1() const { return m_line1; }
    const std::shared_ptr<ui::Label>& zhuangTaiLab() const { return m_zhuangTaiLab; }
    const std::shared_ptr<ui::ImageView>& rightImage() const { return m_rightImage; }

private:
    std::shared_ptr<ui::Label> m_tureExamLab;
    std::shared_ptr<ui::Label> m_canYuLab;
    std::shared_ptr<ui::ImageView> m_line1;
    std::shared_ptr<ui::Label> m_zhuangTaiLab;
    std::shared_ptr<ui::ImageView> m_rightImage;
};
