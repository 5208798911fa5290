#pragma once

#include "client/Video/MyClassModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// The icon area of a lesson row: a button that knows its row.
class RightBtn : public ui::Button {
public:
    std::string className() const override { return "RightBtn"; }
    const ui::IndexPath& indexPath() const { return m_indexPath; }
    void setIndexPath(ui::IndexPath indexPath) { m_indexPath = indexPath; }

private:
    ui::IndexPath m_indexPath;
};

// A lesson row: the title and, at the right, the icon of its download state inside its button.
class SectionTableViewCell : public ui::TableViewCell {
public:
    explicit SectionTableViewCell(std::string reuseIdentifier);
    std::string className() const override { return "SectionTableViewCell"; }
    void layoutSubviews() override;

    // Shows the lesson's title ("&nbsp;" as spaces) and the icon of its downloaded mark.
    void setZyRowModel(const rowModel& lesson);

    std::shared_ptr<ui::Label> leftContentLB;
    std::shared_ptr<RightBtn> rightButton;
    std::shared_ptr<ui::ImageView> rightImageView;
};
