/*
 * Keeps the icon and both labels as members because each load rewrites them; the dividing line
 * never changes and is not kept.
 */
#pragma once

#include "client/QuestionBank/Practice/BaseCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A row of the more-functions menu: an icon, the entry's text and a count text.
class MoreFunctionViewCell : public BaseCell {
public:
    using BaseCell::BaseCell;
    // Use this instead of the inherited constructor, which leaves the view pointers null until
    // creatSubViews has run.
    static std::shared_ptr<MoreFunctionViewCell> make(const std::string& reuseIdentifier);
    std::string className() const override { return "MoreFunctionViewCell"; }

    void creatSubViews() override;
    void loadCellWithDict(const core::Value& dict) override;

    const std::shared_ptr<ui::ImageView>& leftImgView() const { return m_leftImgView; }
    const std::shared_ptr<ui::Label>& titleLbl() const { return m_titleLbl; }
    const std::shared_ptr<ui::Label>& countTitleLbl() const { return m_countTitleLbl; }

private:
    std::shared_ptr<ui::ImageView> m_leftImgView;
    std::shared_ptr<ui::Label> m_titleLbl;
    std::shared_ptr<ui::Label> m_countTitleLbl;
};
