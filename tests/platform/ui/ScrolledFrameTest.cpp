#include "UiFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// A list 200 points high at y 100 of a window, with content four times its height, scrolled by
// `offset`; inside it, a scroll view of its own, scrolled too.
struct ScrolledList {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 320, 568));
    std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(Rect(0, 100, 320, 200));
    std::shared_ptr<ScrollView> inner = std::make_shared<ScrollView>(Rect(10, 700, 300, 100));
    std::shared_ptr<Label> row = std::make_shared<Label>(Rect(0, 650, 320, 44));

    explicit ScrolledList(double offset) {
        window->addSubview(list);
        list->setContentSize({320, 800});
        list->addSubview(row);
        list->addSubview(inner);
        inner->setContentSize({900, 100});
        list->setContentOffset({0, offset});
        inner->setContentOffset({500, 0});
    }
};

// A view's frame in the window is where its bounds are shown, whatever its own content offset: a
// list scrolled further than its own height still stands where it was laid.
TEST_F(UiFixture, AFrameInTheWindowCountsScrollOffsets) {
    for (double offset : {0.0, 150.0, 600.0}) {
        ScrolledList scene(offset);
        EXPECT_EQ(scene.list->frameInWindow(), Rect(0, 100, 320, 200)) << offset;
        EXPECT_TRUE(query::isVisibleOnScreen(*scene.list)) << offset;
        // What lies inside moves with the list's offset; a scroll view inside keeps its own frame.
        EXPECT_EQ(scene.row->frameInWindow(), Rect(0, 750 - offset, 320, 44)) << offset;
        EXPECT_EQ(scene.inner->frameInWindow(), Rect(10, 800 - offset, 300, 100)) << offset;
    }
    // Scrolled to its end, the list shows the row and the inner scroll view, and reading order sees them.
    ScrolledList end(600);
    const auto shown = query::visibleViews(end.window);
    EXPECT_NE(std::find(shown.begin(), shown.end(), end.list), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), end.inner), shown.end());
    EXPECT_EQ(query::visibleRect(*end.inner), Rect(10, 200, 300, 100));
}

} // namespace
