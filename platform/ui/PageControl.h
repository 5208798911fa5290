#pragma once

#include "platform/ui/Control.h"

namespace ui {

// The dots of a pager. A tap on the right half moves one page on, on the left half one page back,
// and sends value-changed.
class PageControl : public Control {
public:
    PageControl() = default;
    explicit PageControl(Rect frame) : Control(frame) {}
    std::string className() const override { return "PageControl"; }

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides) { m_hidesForSinglePage = hides; }
    Color pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(Color c) { m_tint = c; }
    Color currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(Color c) { m_currentTint = c; }

    // A tap with no place to it moves on.
    bool tap() override { return step(true); }
    bool tapAt(Point point) override { return step(point.x >= bounds().midX()); }

private:
    bool step(bool forward);

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    Color m_tint = Color::white(1, 0.2);
    Color m_currentTint = Color::white();
};

} // namespace ui
