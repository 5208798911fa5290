/*
 * Gives a table a reusable row built from a container view, a label and an image view, which the
 * owner fills through the getters.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A row of the hub's last section: a title and the arrow.
class PersonThirdViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell3";

    PersonThirdViewCell();
    std::string className() const override { return "PersonThirdViewCell"; }

    // The reference is const but the view behind it isn't: callers may change its content, not
    // swap it.
    const std::shared_ptr<ui::View>& postView() const { return m_postView; }
    const std::shared_ptr<ui::Label>& setName() const { return m_setName; }
    const std::shared_ptr<ui::ImageView>& rightImg() const { return m_rightImg; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_postView;
    std::shared_ptr<ui::Label> m_setName;
    std::shared_ptr<ui::ImageView> m_rightImg;
};
