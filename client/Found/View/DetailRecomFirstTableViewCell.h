#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A teacher row of the course detail: round photo, name and introduction on the left, and a grey box
// on the right with the satisfaction rating above the number of classes taught.
class DetailRecomFirstTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    DetailRecomFirstTableViewCell();
    std::string className() const override { return "DetailRecomFirstTableViewCell"; }

    const std::shared_ptr<ui::View>& posiView() const { return m_posiView; }
    const std::shared_ptr<ui::Label>& ClassTypeTeacherName() const { return m_ClassTypeTeacherName; }
    const std::shared_ptr<ui::ImageView>& ClassTypeTeacherPic() const { return m_ClassTypeTeacherPic; }
    const std::shared_ptr<ui::Label>& ClassTypeTeacherInfo() const { return m_ClassTypeTeacherInfo; }
    const std::shared_ptr<ui::View>& zucheng() const { return m_zucheng; }
    const std::shared_ptr<ui::Label>& ClassTypeTeachingCSAT() const { return m_ClassTypeTeachingCSAT; }
    const std::shared_ptr<ui::Label>& ClassTypeTeachingClass() const { return m_ClassTypeTeachingClass; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_posiView;
    std::shared_ptr<ui::Label> m_ClassTypeTeacherName;
    std::shared_ptr<ui::ImageView> m_ClassTypeTeacherPic;
    std::shared_ptr<ui::Label> m_ClassTypeTeacherInfo;
    std::shared_ptr<ui::View> m_zucheng;
    std::shared_ptr<ui::Label> m_ClassTypeTeachingCSAT;
    std::shared_ptr<ui::Label> m_ClassTypeTeachingClass;
    std::shared_ptr<ui::View> m_rule;
};
