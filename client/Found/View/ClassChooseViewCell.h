#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A category row of the all-categories drop-down: a round icon, the name and, right after the name's
// measured width, its course count.
class ClassChooseViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    ClassChooseViewCell();
    std::string className() const override { return "ClassChooseViewCell"; }

    const std::shared_ptr<ui::View>& posiV() const { return m_posiV; }
    const std::shared_ptr<ui::ImageView>& imgViewN() const { return m_imgViewN; }
    const std::shared_ptr<ui::Label>& name() const { return m_name; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_posiV;
    std::shared_ptr<ui::ImageView> m_imgViewN;
    std::shared_ptr<ui::Label> m_name;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::View> m_bottomLine;
};
