#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The quantity stepper of the book detail: minus, the count, plus. The count label's text is the
// quantity itself; minus stops at "0", plus has no bound.
class YZCalculator : public ui::View {
public:
    explicit YZCalculator(ui::Rect frame);
    std::string className() const override { return "YZCalculator"; }

    const std::shared_ptr<ui::Button>& sub() const { return m_sub; }
    const std::shared_ptr<ui::Label>& count() const { return m_count; }
    const std::shared_ptr<ui::Button>& add() const { return m_add; }

    void subTheCount();
    void addTheCount();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_sub;
    std::shared_ptr<ui::View> m_leftLine;
    std::shared_ptr<ui::Label> m_count;
    std::shared_ptr<ui::View> m_rightLine;
    std::shared_ptr<ui::Button> m_add;
};
