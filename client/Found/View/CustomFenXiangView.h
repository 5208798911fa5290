#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// One related article under a news article: its title, "发表时间：" with its time and a thin line,
// all on one white button that covers the row.
class CustomFenXiangView : public ui::View {
public:
    // Creates and places every part from the frame at once.
    static std::shared_ptr<CustomFenXiangView> make(ui::Rect frame);
    explicit CustomFenXiangView(ui::Rect frame);
    std::string className() const override { return "CustomFenXiangView"; }

    const std::shared_ptr<ui::View>& homeView() const { return m_homeView; }
    const std::shared_ptr<ui::Button>& button() const { return m_button; }
    const std::shared_ptr<ui::Label>& labelTitle() const { return m_labelTitle; }
    const std::shared_ptr<ui::Label>& labelTime() const { return m_labelTime; }
    const std::shared_ptr<ui::Label>& zwLabel() const { return m_zwLabel; }

private:
    std::shared_ptr<ui::View> m_homeView;
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::Label> m_labelTitle;
    std::shared_ptr<ui::Label> m_caption;
    std::shared_ptr<ui::Label> m_labelTime;
    std::shared_ptr<ui::Label> m_zwLabel;
};
