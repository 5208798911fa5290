/*
 * Declares a bar whose parts exist from construction on but join the view tree only in make.
 * Callers reach them through the accessors to set actions or contents, while layoutSubviews owns
 * the frames it sets.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The share bar under a news article: a round share button captioned "分享", and the heading
// "相关资讯" over a green line.
class CustomFxHeadView : public ui::View {
public:
    // Use this to get a working bar; the constructor alone leaves the parts unattached and
    // unplaced.
    static std::shared_ptr<CustomFxHeadView> make(ui::Rect frame);
    explicit CustomFxHeadView(ui::Rect frame);
    std::string className() const override { return "CustomFxHeadView"; }

    const std::shared_ptr<ui::View>& hView() const { return m_hView; }
    const std::shared_ptr<ui::Label>& fxLabel() const { return m_fxLabel; }
    const std::shared_ptr<ui::Button>& wxButton() const { return m_wxButton; }
    const std::shared_ptr<ui::Button>& xlButton() const { return m_xlButton; }
    const std::shared_ptr<ui::Button>& kjBtton() const { return m_kjBtton; }
    const std::shared_ptr<ui::Label>& xgLabel() const { return m_xgLabel; }
    const std::shared_ptr<ui::Label>& bjLabel() const { return m_bjLabel; }

    // Overwrites the frames it manages on each pass, so a frame set on those parts from outside
    // does not last.
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_hView;
    std::shared_ptr<ui::Label> m_fxLabel;
    std::shared_ptr<ui::Button> m_wxButton;
    std::shared_ptr<ui::Button> m_xlButton;
    std::shared_ptr<ui::Button> m_kjBtton;
    std::shared_ptr<ui::Label> m_xgLabel;
    std::shared_ptr<ui::Label> m_bjLabel;
};
