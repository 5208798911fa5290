#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// An option row of the course detail's pickers: the option's name and a mark for the current one.
class ClassTypeTableViewCell : public ui::TableViewCell {
public:
    explicit ClassTypeTableViewCell(std::string reuseIdentifier = {});
    std::string className() const override { return "ClassTypeTableViewCell"; }

    const std::shared_ptr<ui::Label>& TypeName() const { return m_TypeName; }
    const std::shared_ptr<ui::ImageView>& status() const { return m_status; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_TypeName;
    std::shared_ptr<ui::ImageView> m_status;
};
