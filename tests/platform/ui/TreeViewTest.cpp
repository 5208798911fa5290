/*
 * Drives a TreeView over a small in-memory tree and checks it through the calls it makes. One
 * Nodes object is both data source and delegate and writes counts, cell requests and taps into a
 * single log, so a test can compare their order across the two roles. Items pass through the tree
 * view as shared pointers that Nodes casts back to Node, and the pointer itself is the item's
 * identity. Tests lay out the inner table view before they compare the log, so that a cell request
 * left to layout is in it.
 */
#include "UiFixture.h"

#include "platform/ui/TreeView.h"

#include <map>

using namespace ui;

namespace {

struct Node {
    std::string name;
    std::vector<std::shared_ptr<Node>> children;
};

std::shared_ptr<Node> node(std::string name, std::vector<std::shared_ptr<Node>> children = {}) {
    return std::make_shared<Node>(Node{std::move(name), std::move(children)});
}

// A tree of named nodes that records what the tree view asks and tells.
class Nodes : public TreeViewDataSource, public TreeViewDelegate {
public:
    std::vector<std::shared_ptr<Node>> roots;
    CallLog calls;
    std::map<std::string, std::shared_ptr<TableViewCell>> cells;

    int numberOfChildrenOfItem(TreeView&, const TreeItem& item) override {
        // A null item asks about the roots. Such calls go unlogged, so an expected log names only
        // the nodes whose children were counted.
        if (item) calls.push_back("count " + std::static_pointer_cast<Node>(item)->name);
        return static_cast<int>(item ? std::static_pointer_cast<Node>(item)->children.size() : roots.size());
    }
    TreeItem childOfItem(TreeView&, int index, const TreeItem& item) override {
        // Binds to the node's own vector without a copy; item still owns the node once the
        // temporary cast pointer is gone.
        const auto& list = item ? std::static_pointer_cast<Node>(item)->children : roots;
        return list.at(static_cast<std::size_t>(index));
    }
    std::shared_ptr<TableViewCell> cellForItem(TreeView& tree, const TreeItem& item) override {
        const auto& name = std::static_pointer_cast<Node>(item)->name;
        calls.push_back("cell " + name + " level " + std::to_string(tree.levelForItem(item)));
        auto cell = std::make_shared<TableViewCell>();
        cell->textLabel().setText(name);
        // Keyed by name, so names must be unique in a test's tree; a repeated request replaces the
        // earlier cell.
        cells[name] = cell;
        return cell;
    }
    void didSelectRowForItem(TreeView& tree, const TreeItem& item) override {
        // Reads the expansion at the moment of the call, which lets the log show that the row had
        // already opened or closed when the delegate was told.
        calls.push_back("tap " + std::static_pointer_cast<Node>(item)->name +
                        (tree.isExpanded(item) ? " open" : " closed"));
    }
};

class TreeViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        nodes = std::make_shared<Nodes>();
        // Built before subject so that the tree and the test share the same pointer, which tapItem
        // and levelForItem are later given.
        chapter = node("chapter", {node("point")});
        subject = node("subject", {chapter, node("chapter 2")});
        nodes->roots = {subject, node("other")};
        tree = std::make_shared<TreeView>(Rect(0, 0, 320, 200));
        // Rows of 50 in a height of 200 let exactly four show at once; the scrolling test depends
        // on this.
        tree->setRowHeight(50);
        tree->setDataSource(nodes);
        tree->setDelegate(nodes);
        tree->layoutIfNeeded();
        tree->tableView().layoutIfNeeded();
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const auto& item : tree->itemsWithRows())
            names.push_back(std::static_pointer_cast<Node>(item)->name);
        return names;
    }

    std::shared_ptr<Nodes> nodes;
    std::shared_ptr<Node> subject;
    std::shared_ptr<Node> chapter;
    std::shared_ptr<TreeView> tree;
};

} // namespace

TEST_F(TreeViewTest, ATapOpensTheRowBeforeTheDelegateHearsOfIt) {
    // These two requests come from the layout in SetUp: only the roots have rows while nothing is
    // open.
    EXPECT_EQ(nodes->calls, (CallLog{"cell subject level 0", "cell other level 0"}));
    nodes->calls.clear();
    ASSERT_TRUE(tree->tapItem(subject));
    tree->tableView().layoutIfNeeded();
    // The children are counted when the row opens; only the rows new on screen are asked for.
    EXPECT_EQ(nodes->calls, (CallLog{"count subject", "cell chapter level 1", "cell chapter 2 level 1",
                                     "tap subject open"}));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"subject", "chapter", "chapter 2", "other"}));
    EXPECT_EQ(tree->levelForItem(chapter), 1);

    nodes->calls.clear();
    tree->tapItem(subject);
    tree->tableView().layoutIfNeeded();
    // Closing needs no count and no new cell, since "other" was already on screen as the fourth
    // row, at 150 to 200.
    EXPECT_EQ(nodes->calls, (CallLog{"tap subject closed"}));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"subject", "other"}));
}

TEST_F(TreeViewTest, RowsThatStayKeepTheirCells) {
    auto before = nodes->cells["other"];
    tree->tapItem(subject);
    // "other" moves from 50 down to 150 and is still in view, so the same cell must move with it
    // rather than be made anew.
    EXPECT_EQ(tree->cellForItem(nodes->roots[1]), before);
    EXPECT_EQ(tree->cellForItem(subject), nodes->cells["subject"]);
}

TEST_F(TreeViewTest, CellsComeAsRowsComeIntoView) {
    tree->tapItem(subject);
    tree->tapItem(chapter);
    tree->tableView().layoutIfNeeded();
    // Five rows of 50 points in a 200-point view: the last row is out of sight, and is asked for again
    // only when it comes back into view.
    EXPECT_FALSE(tree->cellForItem(nodes->roots[1]));
    nodes->calls.clear();
    // Offset 100 shows 100 to 300. "point" and "chapter 2" were already visible, so only "other",
    // at 200 to 250, needs a cell.
    tree->tableView().setContentOffset({0, 100});
    tree->tableView().layoutIfNeeded();
    EXPECT_TRUE(tree->cellForItem(nodes->roots[1]));
    EXPECT_EQ(nodes->calls, (CallLog{"cell other level 0"}));
}

TEST_F(TreeViewTest, ExpansionIsKeptAcrossAReloadAndChildrenArrivingLaterShowThen) {
    auto late = node("late");
    nodes->roots.push_back(late);
    tree->reloadData();
    // Opened while it has no children: the expansion is kept anyway, so the child added later gets
    // a row without a second tap.
    tree->tapItem(late);
    EXPECT_TRUE(tree->isExpanded(late));
    EXPECT_EQ(rowNames().back(), "late");
    late->children.push_back(node("arrived"));
    tree->reloadData();
    tree->tableView().layoutIfNeeded();
    EXPECT_EQ(rowNames().back(), "arrived");
    EXPECT_EQ(tree->levelForItem(late->children[0]), 1);
}
