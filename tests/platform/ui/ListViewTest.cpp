/*
 * Drives a table and a collection view through their data sources and compares the cells, frames
 * and offsets that come back with numbers worked out from the row and item sizes. The fixture puts
 * one recording object in as both data source and delegate of a 320 by 400 table, and the test
 * keeps the owning pointer to it while the table uses it. Cells are asked for when the layout
 * runs, so a test changes counts, offset or source first, then lays out or queries, then reads the
 * record. The long lists are checked against a plain walk over every row or item.
 */
#include "UiFixture.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // One entry for each section, so the length of the vector is the number of sections; a test
    // changes it and then calls reloadData.
    std::vector<int> counts{100};
    // Index paths in the order the table asked for cells. Nothing clears it but the tests, which
    // do so before the pass they want to measure.
    std::vector<IndexPath> asked;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deleted;
    // Counts cells made new, as opposed to dequeued ones; the difference from asked shows how far
    // cells are reused.
    int created = 0;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(counts.size()); }
    int numberOfRowsInSection(TableView&, int section) override {
        return counts[static_cast<std::size_t>(section)];
    }
    // Text is set on a dequeued cell as well as on a new one, since a reused cell still carries
    // the text of the row it served before.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        asked.push_back(ip);
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            ++created;
        }
        cell->textLabel().setText("row " + std::to_string(ip.section) + "." + std::to_string(ip.row));
        return cell;
    }
    // The uneven first row keeps a table that assumes one height for all from passing: row k, from
    // 1 on, starts at 50 + 50k, so row 6 covers 350 to 400.
    double heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        return ip.row == 0 ? 100 : 50;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    // The count goes down before the table is told of the deletion, so that a table that asks for
    // it again gets the number without the deleted row.
    void commitEditingStyle(TableView& table, CellEditingStyle style, const IndexPath& ip) override {
        deleted.push_back(ip);
        --counts[static_cast<std::size_t>(ip.section)];
        table.deleteRowsAtIndexPaths({ip});
    }
};

class TableViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        table = std::make_shared<TableView>(Rect(0, 0, 320, 400));
        rows = std::make_shared<Rows>();
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows;
};

TEST_F(TableViewTest, CellsAreAskedOnlyForVisibleRowsAndReused) {
    EXPECT_TRUE(rows->asked.empty()) << "cells come with the layout, not with the data source";
    table->layoutIfNeeded();
    // Row 0 is 100 high, the others 50: rows 0..6 meet the 400 points.
    ASSERT_EQ(rows->asked.size(), 7u);
    EXPECT_EQ(rows->asked.back(), (IndexPath{0, 6}));
    EXPECT_EQ(table->contentSize().height, 100 + 99 * 50);
    EXPECT_NE(table->cellForRowAtIndexPath({0, 6}), nullptr);
    // Row 7 starts at exactly 400, the lower edge of the bounds; touching the edge does not make a
    // row visible.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 7}), nullptr);

    // This pointer keeps the cell alive after it scrolls out, so that the same object can be
    // recognised when it comes back for another row.
    auto first = table->cellForRowAtIndexPath({0, 0});
    table->setContentOffset({0, 1000});
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    auto visible = table->indexPathsForVisibleRows();
    // At 1000 the row that ends there, 18, is out and row 19 starts; row 26 covers 1350 to 1400
    // and is the last, so eight rows are visible now.
    EXPECT_EQ(visible.front(), (IndexPath{0, 19}));
    EXPECT_EQ(visible.back(), (IndexPath{0, 26}));
    // Seven cells served the first pass and eight rows are needed here, so eight is the least
    // possible; the bound leaves room for one more.
    EXPECT_LE(rows->created, 9) << "cells that scrolled out are handed out again";
    EXPECT_EQ(first->superview(), table) << "the old first cell serves a new row";
    // A search that may only start at position 0 tests the prefix: the text names some row of
    // section 0, and the next check rules out the old one.
    EXPECT_EQ(first->textLabel().text().rfind("row 0.", 0), 0u);
    EXPECT_NE(first->textLabel().text(), "row 0.0");
}

TEST_F(TableViewTest, ReloadAsksAgainAndFollowsNewCounts) {
    table->layoutIfNeeded();
    rows->counts = {2, 3};
    rows->asked.clear();
    table->reloadData();
    // No layout is requested after the reload: looking a cell up has to bring the table up to date
    // by itself.
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 2})->textLabel().text(), "row 1.2");
    // The new rows are 100, 50, 100, 50 and 50 high, 350 in all, so every one of the five fits the
    // 400 points and is asked for once.
    EXPECT_EQ(rows->asked.size(), 5u);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    // Section 5 does not exist, and Rows indexes its vector without a check, so the table must
    // answer 0 itself instead of passing the question on.
    EXPECT_EQ(table->numberOfRowsInSection(5), 0);

    rows->asked.clear();
    // Reloading one row asks for that cell alone; the other four visible cells stay as they are.
    table->reloadRowsAtIndexPaths({{1, 0}});
    table->layoutIfNeeded();
    EXPECT_EQ(rows->asked, (std::vector<IndexPath>{{1, 0}}));
}

TEST_F(TableViewTest, TapsSelectRowsAndSwipeToDeleteCommitsThroughTheDataSource) {
    auto window = std::make_shared<Window>();
    window->addSubview(table);
    ASSERT_TRUE(query::tap(query::findByText(window, "row 0.2")));
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    // A tap at a point goes through the cell's labels to the row.
    ASSERT_TRUE(query::tapAt(window, {100, 125}));
    EXPECT_EQ(rows->selected.back(), (IndexPath{0, 1}));

    // The swipe only brings out the button. The row goes when the button is tapped, by way of
    // commitEditingStyle, which lowers the count from 100 to 99.
    ASSERT_TRUE(table->swipeToDelete({0, 3}));
    EXPECT_EQ(table->deleteButtonTitle(), "Delete");
    ASSERT_TRUE(table->tapDeleteButton());
    EXPECT_EQ(rows->deleted, (std::vector<IndexPath>{{0, 3}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);
}

TEST_F(TableViewTest, AMissingCellOrDataSourceIsHarmless) {
    // Promises three rows but hands out no cell for them, and leaves the number of sections to the
    // default of the interface. The fixture's Rows stays the delegate.
    class Empty : public TableViewDataSource {
    public:
        int numberOfRowsInSection(TableView&, int) override { return 3; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return nullptr;
        }
    };
    auto empty = std::make_shared<Empty>();
    table->setDataSource(empty);
    table->layoutIfNeeded();
    EXPECT_TRUE(table->visibleCells().empty());
    empty.reset(); // the table holds its data source weakly
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(table->numberOfSections(), 0);
    // With an index path the lookup goes by registered identifiers; an unknown one gives null.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("never registered", {0, 0}), nullptr);
}

// Long lists find their visible rows by bisection: wherever the table stands, they must be exactly
// the rows whose frames meet the bounds (rows of 0 to 3 points and empty ones among them).
TEST_F(TableViewTest, ALongTableShowsExactlyTheRowsInItsBounds) {
    // Heights run 0, 1, 2, 3 and repeat, so four rows take 6 points and 50,000 rows take 75,000.
    // With its header of 30 the first section ends at 75,030. The section in the middle has a
    // header and no rows.
    class Uneven : public TableViewDataSource, public TableViewDelegate {
    public:
        int numberOfSectionsInTableView(TableView&) override { return 3; }
        int numberOfRowsInSection(TableView&, int section) override { return section == 1 ? 0 : 50'000; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath&) override {
            auto cell = table.dequeueReusableCellWithIdentifier("row");
            return cell ? cell : std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        }
        double heightForRowAtIndexPath(TableView&, const IndexPath& ip) override { return ip.row % 4; }
        double heightForHeaderInSection(TableView&, int) override { return 30; }
    };
    auto uneven = std::make_shared<Uneven>();
    table->setDataSource(uneven);
    table->setDelegate(uneven);
    // The offsets cover the top, a spot inside a small row, both sides of the empty section
    // (75,029.5 is half a point before the first section ends), the end of the content, and places
    // wholly beyond the end or partly above the top.
    for (double y : {0.0, 1.5, 74'999.0, 75'029.5, 150'000.0, 149'800.0, 300'000.0, -50.0}) {
        table->setContentOffset({0, y});
        // The expected list comes from testing every row's rectangle against the bounds, which is
        // slow but does not depend on the search for the first and last visible row.
        std::vector<IndexPath> expected;
        for (int s = 0; s < 3; ++s)
            for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
                if (table->rectForRowAtIndexPath({s, r}).intersects(table->bounds()))
                    expected.push_back({s, r});
        EXPECT_EQ(table->indexPathsForVisibleRows(), expected) << "at " << y;
    }
}

// A data source may reload the table while it hands out a cell; the pass in progress gives up and
// the next one shows the new rows.
TEST_F(TableViewTest, AReloadFromInsideTheDataSourceStartsTheLayoutOver) {
    // On row 3 of the first pass the list shrinks from 100 rows to 2 and reloads the table that is
    // asking. The test for 100 makes this happen once; without it a later pass could start over
    // again.
    class Shrinking : public TableViewDataSource {
    public:
        int rows = 100;
        int numberOfRowsInSection(TableView&, int) override { return rows; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
            if (rows == 100 && ip.row == 3) {
                rows = 2;
                table.reloadData();
                // Asking for the count at once lets the table take up the new number while the
                // older pass is still under way, which is the hardest moment for that pass to
                // notice.
                table.numberOfRowsInSection(0);
            }
            auto cell = table.dequeueReusableCellWithIdentifier("row");
            return cell ? cell : std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        }
    };
    auto shrinking = std::make_shared<Shrinking>();
    table->setDataSource(shrinking);
    // Without a delegate the rows take the default height of 44, hence 88 for two; with the
    // fixture's Rows still in place they would be 100 and 50.
    table->setDelegate(nullptr);
    table->layoutIfNeeded();
    EXPECT_EQ(table->indexPathsForVisibleRows(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
    EXPECT_EQ(table->contentSize().height, 2 * 44);
}

// Makes no cell itself: the cell class has to be registered under "page" before the first layout,
// or there is nothing to dequeue.
class Pages : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count = 5;
    std::vector<IndexPath> asked;
    std::vector<IndexPath> selected;
    int numberOfItemsInSection(CollectionView&, int) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view,
                                                               const IndexPath& ip) override {
        asked.push_back(ip);
        return view.dequeueReusableCellWithReuseIdentifier("page", ip);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
};

// The insets leave 290 of the 320 points. Three items of 90 take 270, and the remaining 20 are
// split into two gaps of 10, so the items stand at 15, 115 and 215. The second line starts at 20 +
// 45 + 25 = 90, and its second item keeps the column at 115 instead of moving to the right edge.
TEST_F(TableViewTest, FlowLayoutPlacesItemsInJustifiedLines) {
    FlowLayout layout;
    layout.itemSize = {90, 45};
    layout.sectionInset = {20, 15, 105, 15};
    layout.minimumLineSpacing = 25;
    auto grid = std::make_shared<CollectionView>(Rect(0, 64, 320, 226.5), layout);
    auto pages = std::make_shared<Pages>();
    grid->registerCellClass<CollectionViewCell>("page");
    grid->setDataSource(pages);
    grid->setDelegate(pages);
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 0}), Rect(15, 20, 90, 45));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), Rect(215, 20, 90, 45));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 3}), Rect(15, 90, 90, 45));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 4}), Rect(115, 90, 90, 45));
    EXPECT_EQ(grid->contentSize(), (Size{320, 20 + 45 + 25 + 45 + 105}));
    EXPECT_TRUE(grid->tapItem({0, 4}));
    EXPECT_EQ(pages->selected, (std::vector<IndexPath>{{0, 4}}));
}

TEST_F(TableViewTest, AHorizontalPagerCreatesCellsAsPagesComeIntoView) {
    FlowLayout layout;
    layout.itemSize = {320, 568};
    // In a horizontal layout the line spacing lies between the pages; any other value would push
    // the items off the multiples of 320 that paging stops at.
    layout.minimumLineSpacing = 0;
    layout.scrollDirection = ScrollDirection::Horizontal;
    auto pager = std::make_shared<CollectionView>(Rect(0, 94, 320, 568), layout);
    pager->setPagingEnabled(true);
    auto pages = std::make_shared<Pages>();
    pager->registerCellClass<CollectionViewCell>("page");
    pager->setDataSource(pages);
    pager->setDelegate(pages);
    pager->layoutIfNeeded();
    EXPECT_EQ(pages->asked, (std::vector<IndexPath>{{0, 0}}));
    EXPECT_EQ(pager->contentSize(), (Size{1600, 568}));
    // The second page starts at 320, the right edge of the bounds, and so has no cell yet.
    EXPECT_EQ(pager->cellForItemAtIndexPath({0, 1}), nullptr);

    // A swipe of 100 points is less than half a page but still moves on by one. The settle runs
    // the snap to its end, where the first page is out of view.
    pager->drag({300, 300}, {200, 300});
    settle();
    EXPECT_EQ(pager->contentOffset().x, 320);
    EXPECT_EQ(pager->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(pages->asked.back(), (IndexPath{0, 1}));
    EXPECT_FALSE(pager->canScrollVertically());
}

// The same for a collection: sections of items of uneven sizes, vertical and horizontal.
TEST_F(TableViewTest, ALongCollectionShowsExactlyTheItemsInItsBounds) {
    class Uneven : public CollectionViewDataSource, public CollectionViewDelegate {
    public:
        int numberOfSectionsInCollectionView(CollectionView&) override { return 3; }
        int numberOfItemsInSection(CollectionView&, int section) override {
            return section == 1 ? 0 : 20'000;
        }
        std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view,
                                                                   const IndexPath& ip) override {
            return view.dequeueReusableCellWithReuseIdentifier("item", ip);
        }
        // Widths cycle through 40, 65 and 90 and heights through 20 to 60, so the pairs repeat
        // only after 15 items and neighbouring lines differ in size.
        Size sizeForItemAtIndexPath(CollectionView&, const IndexPath& ip) override {
            return {40.0 + ip.row % 3 * 25, 20.0 + ip.row % 5 * 10};
        }
    };
    for (auto direction : {ScrollDirection::Vertical, ScrollDirection::Horizontal}) {
        FlowLayout layout;
        layout.scrollDirection = direction;
        layout.headerReferenceSize = {25, 25};
        auto grid = std::make_shared<CollectionView>(Rect(0, 0, 320, 480), layout);
        auto uneven = std::make_shared<Uneven>();
        grid->registerCellClass<CollectionViewCell>("item");
        grid->setDataSource(uneven);
        grid->setDelegate(uneven);
        grid->layoutIfNeeded();
        // Length of the content along the direction of scrolling, taken after the layout. Sections
        // 0 and 2 are alike, so half of it falls near the empty section between them; the last
        // position lies past all items.
        double extent =
            direction == ScrollDirection::Vertical ? grid->contentSize().height : grid->contentSize().width;
        for (double at : {0.0, 7.5, extent / 2 - 3, extent / 2 + 11, extent - 100, extent + 10}) {
            grid->setContentOffset(direction == ScrollDirection::Vertical ? Point{0, at} : Point{at, 0});
            std::vector<IndexPath> expected;
            // As with the table, every frame is tested in turn, so a wrong start or end of the
            // visible range shows up as a missing or extra index path.
            for (int s = 0; s < 3; ++s)
                for (int i = 0; i < grid->numberOfItemsInSection(s); ++i)
                    if (grid->frameForItemAtIndexPath({s, i}).intersects(grid->bounds()))
                        expected.push_back({s, i});
            EXPECT_EQ(grid->indexPathsForVisibleItems(), expected) << "at " << at;
        }
    }
}

} // namespace
