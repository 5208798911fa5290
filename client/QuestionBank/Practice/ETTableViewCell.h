#pragma once

#include "client/Video/DownloadBtn.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// The row of a question tree: the expand / collapse sign, the node name, the count after it and, on
// the right, a button with an image that carries the node for its action. The tree's owner places the
// count and sets every text, image and action.
class ETTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "qzvCell";

    explicit ETTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "ETTableViewCell"; }

    const std::shared_ptr<DownloadBtn>& rightButton() const { return m_rightButton; }
    const std::shared_ptr<ui::ImageView>& rightImageView() const { return m_rightImageView; }
    const std::shared_ptr<ui::Label>& contextLabel() const { return m_contextLabel; }
    const std::shared_ptr<ui::Label>& tiLabel() const { return m_tiLabel; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return m_iconView; }
    // The row's own expanded flag (not the platform's selection).
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

    void layoutSubviews() override;

private:
    std::shared_ptr<DownloadBtn> m_rightButton;
    std::shared_ptr<ui::ImageView> m_rightImageView;
    std::shared_ptr<ui::Label> m_contextLabel;
    std::shared_ptr<ui::Label> m_tiLabel;
    std::shared_ptr<ui::ImageView> m_iconView;
    bool m_isSelected = false;
};
