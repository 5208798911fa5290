#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// An activity tile of a category page ("每日一题", "每周一讲", "每月一测"): a picture button, a caption
// and a light line along the bottom, laid out at creation.
class CustomClassHeadView : public ui::View {
public:
    static std::shared_ptr<CustomClassHeadView> make(ui::Rect frame);
    explicit CustomClassHeadView(ui::Rect frame);
    std::string className() const override { return "CustomClassHeadView"; }

    const std::shared_ptr<ui::Button>& button() const { return m_button; }
    const std::shared_ptr<ui::Label>& label() const { return m_label; }

private:
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::View> m_line;
};
