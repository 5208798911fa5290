/*
 * Shows a tree of question-bank nodes and fills it step by step from the subclass's requests. The
 * root reply fills m_oneArray and reloads the tree view, which then asks back for counts, children
 * and cells; drawing a row above the deepest level starts the request for its children. Those are
 * stored in the node itself, so the nodes are the data source's only store. m_loading holds the
 * nodes with a request under way, and the tree view is held weakly because the page's view keeps
 * it.
 */
#include "client/QuestionBank/Review/ReviewTreeScreen.h"

#include "client/App/Basics/SignInKeys.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/ETTableViewCell.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace {

// The cast is unchecked: items must be the nodes that childOfItem handed out. A null item stays
// null.
std::shared_ptr<TKhomeModer> nodeOf(const ui::TreeItem& item) {
    return std::static_pointer_cast<TKhomeModer>(item);
}

std::string nameOf(const TKhomeModer& node) {
    return node.SubJectName().isNothing() ? std::string() : node.SubJectName().text();
}

} // namespace

void ReviewTreeScreen::viewDidLoad() {
    // Set before requestRoots, so that a subclass can read userID() when it builds its request.
    m_userID = SignInKeys::accessToken().text();
    m_oneArray.clear();
    ReviewScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    const double top = ui::scaleHeight(64);
    auto tree =
        std::make_shared<ui::TreeView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    tree->setBackgroundColor(ui::Color::white());
    tree->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tree->setRowHeight(ui::scaleHeight(53));
    tree->registerCellClass<ETTableViewCell>(ETTableViewCell::kReuseIdentifier);
    tree->setDataSource(sharedAs<ui::TreeViewDataSource>());
    tree->setDelegate(sharedAs<ui::TreeViewDelegate>());
    view()->addSubview(tree);
    m_treeView = tree;

    // The callback holds the screen strongly, so the screen lives at least as long as the pending
    // root request keeps the callback.
    auto self = sharedSelf(*this);
    requestRoots([self](const core::Value& reply) {
        // Rows that are not objects are skipped, so a reply made up of such rows also ends in the
        // alert.
        for (const auto& row : reply.items())
            if (row.isObject()) self->m_oneArray.push_back(TKhomeModer::make(row));
        if (self->m_oneArray.empty())
            ui::AlertView::make("温馨提示", self->emptyMessage(), nullptr, "确定")->show();
        if (auto tree = self->treeView()) tree->reloadData();
    });
}

int ReviewTreeScreen::numberOfChildrenOfItem(ui::TreeView&, const ui::TreeItem& item) {
    // The tree view passes a null item when it asks about the root level.
    if (!item) return static_cast<int>(m_oneArray.size());
    return static_cast<int>(nodeOf(item)->children().size());
}

ui::TreeItem ReviewTreeScreen::childOfItem(ui::TreeView&, int index, const ui::TreeItem& item) {
    const auto& list = item ? nodeOf(item)->children() : m_oneArray;
    // An index outside the list gives a null item, which cellForItem answers with a blank cell.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

double ReviewTreeScreen::heightForRowForItem(ui::TreeView&, const ui::TreeItem&) {
    return ui::scaleHeight(53);
}

std::shared_ptr<ui::TableViewCell> ReviewTreeScreen::cellForItem(ui::TreeView& tree,
                                                                 const ui::TreeItem& item) {
    auto node = nodeOf(item);
    // Every row is drawn on a new cell.
    auto cell = std::make_shared<ETTableViewCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clear());
    if (!node) return cell;
    // Clamped because the level decides both the indent and whether children are asked for.
    const int level = std::clamp(tree.levelForItem(item), 0, kDeepestLevel);
    // A row on the deepest level has nothing to open, so it shows the minus icon but is not marked
    // as selected.
    const bool leaf = level == kDeepestLevel;
    // The icon shows how the tree view has the row: open or closed.
    const bool open = leaf || tree.isExpanded(item);
    cell->setIsSelected(open && !leaf);
    cell->iconView()->setImage(ui::Image::named(open ? "minus_icon@3x.png" : "plus_icon@3x.png"));
    if (!leaf) loadChildren(node);
    const double rowHeight = ui::scaleHeight(53);
    if (level == 0) {
        auto rule = std::make_shared<ui::View>(ui::Rect(0, rowHeight - 0.5, ui::Screen::width(), 0.5));
        rule->setBackgroundColor(ui::Color::rgb(204, 204, 204));
        cell->contentView()->addSubview(rule);
    }

    const double indent = 20.0 * level;
    cell->iconView()->setFrame(
        {indent + ui::scaleWidth(7.5), ui::scaleHeight(18), ui::scaleWidth(14), ui::scaleWidth(14)});
    cell->contextLabel()->setFrame({indent + ui::scaleWidth(29), 0, ui::scaleWidth(160), rowHeight});
    cell->contextLabel()->setFont(ui::Font::system(16));
    const std::string name = nameOf(*node);
    cell->contextLabel()->setText(name);
    const double nameWidth = ui::textSize(name, ui::Font::system(16), 1e9, 1).width;
    // The count follows the name, which is taken as at most 160 scaled units wide. Unscaled, at
    // level 1 the name starts at 49; a name 50 wide puts the count at 49 + 14 + 50 = 113, and a
    // very long one at 223.
    const double countX = cell->contextLabel()->frame().x() + 14 + std::min(nameWidth, ui::scaleWidth(160));
    cell->tiLabel()->setFrame({countX, ui::scaleHeight(20), ui::scaleWidth(40), ui::scaleHeight(11)});
    cell->tiLabel()->setText(std::to_string(node->SubJectQuesNum()) + "道");

    auto& button = *cell->rightButton();
    button.setBtnLevel(core::Value(node->SubJectKeyType().text()));
    button.setLabName(node->SubJectName());
    button.setItemID(node->SubJectID());
    // The button belongs to the screen's own view tree, so its action holds the screen weakly to
    // avoid keeping it alive.
    const auto weak = weakSelf(*this);
    button.addTarget(
        this,
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->BtnClick(static_cast<DownloadBtn&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    cell->rightImageView()->setImage(ui::Image::named(rowIcon()));
    return cell;
}

void ReviewTreeScreen::loadChildren(const TKhomeModerPtr& node) {
    // Redrawing a row comes through here again, so a node that has its children or is waiting for
    // them is left alone.
    if (!node->children().empty() || m_loading.count(node.get())) return;
    m_loading.insert(node.get());
    node->setChildren({});
    const auto weak = weakSelf(*this);
    // The callback keeps the node alive until the reply, so the raw pointer in m_loading stays
    // valid and cannot be taken over by another node.
    requestChildren(*node, [weak, node](const core::Value& reply) {
        auto self = weak.lock();
        if (!self) return;
        // Cleared even when the reply brings no children, or the node could not be asked for
        // again.
        self->m_loading.erase(node.get());
        for (const auto& row : reply.items())
            if (row.isObject()) node->children().push_back(TKhomeModer::make(row));
        // A row opened before its children came shows them now.
        auto tree = self->treeView();
        // With no children the tree must not reload: the redrawn row would ask again at once, and
        // an empty reply would repeat this without end.
        if (tree && !node->children().empty() && tree->isExpanded(node)) tree->reloadData();
    });
}

void ReviewTreeScreen::didSelectRowForItem(ui::TreeView& tree, const ui::TreeItem& item) {
    auto node = nodeOf(item);
    if (!node) return;
    const bool leaf = tree.levelForItem(item) >= kDeepestLevel;
    const bool open = tree.isExpanded(item);
    node->setIsSected(open);
    // A row whose children could not be had asks again as it opens.
    if (open && !leaf) loadChildren(node);
    auto cell = std::dynamic_pointer_cast<ETTableViewCell>(tree.cellForItem(item));
    // With no cell to be had there is nothing to repaint; cellForItem works out the icon afresh
    // when the row is next drawn.
    if (!cell) return;
    cell->setIsSelected(open);
    cell->iconView()->setImage(ui::Image::named(open || leaf ? "minus_icon@3x.png" : "plus_icon@3x.png"));
}

void ReviewTreeScreen::BtnClick(DownloadBtn& button) {
    openNode(button);
}
