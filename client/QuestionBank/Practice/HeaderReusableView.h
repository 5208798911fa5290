#pragma once

#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/Label.h"

// The section header of the project chooser: the category's name.
class HeaderReusableView : public ui::CollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "kheaderIdentifier";

    HeaderReusableView();
    std::string className() const override { return "HeaderReusableView"; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_label;
};
