/*
 * Shows a grid of projects grouped in sections and lets the user switch each one on or off with a
 * tap. A fetch fills two lists: m_shownArray gives the grid its section counts and headings, while
 * m_allArray backs the tiles and the taps and is emptied while a request is under way. A tap sends
 * the change at once, and its answer, good or bad, starts a new fetch that redraws the grid.
 * m_reloadPending is set from the tap or fetch until that fetch ends, and taps are ignored
 * meanwhile.
 */
#include "client/QuestionBank/Practice/TKAllClass.h"

#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/HeaderReusableView.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "client/QuestionBank/Practice/XLCollectionViewCell.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

void TKAllClass::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(ui::Color::white());
    // Has to be set before the fetch on the next line, which sends m_userId with its request.
    m_userId = SignInKeys::accessToken().text();
    GetPeojectLeveInfo();

    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    const double buttonHeight = ui::scaleHeight960(80);
    ui::FlowLayout layout;
    layout.itemSize = {ui::scaleWidth(90), ui::scaleHeight(45)};
    layout.sectionInset = {ui::scaleHeight(5), ui::scaleWidth(15), 2, 15};
    layout.minimumLineSpacing = 25;
    const double top = ui::scaleHeight(44);
    // The height leaves out the bar above and the save button below, so the last row can scroll
    // clear of the button.
    m_collectionView =
        std::make_shared<ui::CollectionView>(ui::Rect(0, top, w, h - buttonHeight - top), layout);
    m_collectionView->setBackgroundColor(ui::Color::white());
    m_collectionView->registerCellClass<XLCollectionViewCell>("KCell");
    m_collectionView->registerSupplementaryClass<HeaderReusableView>(ui::CollectionView::kSectionHeader,
                                                                     HeaderReusableView::kReuseIdentifier);
    m_collectionView->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    m_collectionView->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    root.addSubview(m_collectionView);

    // The button actions hold the screen weakly: the screen owns the views that own these actions,
    // so a strong pointer would form a cycle and keep it alive.
    const auto weak = weakSelf(*this);
    PracticeBar::build(root, "所有科目", 18, [weak] {
        if (auto self = weak.lock()) self->goBack();
    });
    auto save = std::make_shared<ui::Button>(ui::Rect(0, h - buttonHeight, w, buttonHeight),
                                             ui::Button::Type::System);
    save->setBackgroundColor(ui::Color::rgb(219, 219, 219));
    save->setTitle("保存科目");
    save->setTitleColor(ui::Color::rgb(41, 203, 218));
    save->addTarget(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->addBtnBtnClick();
        },
        ui::ControlEvent::TouchUpInside);
    root.addSubview(save);
}

void TKAllClass::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

void TKAllClass::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

// Empties m_allArray but leaves m_shownArray alone, so the grid keeps its sections and counts
// until the reply. The callbacks hold the screen strongly, which keeps it alive until the request
// has ended.
void TKAllClass::GetPeojectLeveInfo() {
    m_allArray.clear();
    m_reloadPending = true;
    auto self = sharedSelf(*this);
    TKHTTPManager::sharedInstance()->GetPeojectLeveInfoWithUserID(
        m_userId, false,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Cleared again because the loop appends: if two fetches overlap, the later reply
            // replaces the list instead of doubling it.
            self->m_allArray.clear();
            for (const auto& group : reply.items())
                if (group.isObject()) self->m_allArray.push_back(AllPeoject::make(group));
            // Both lists must agree before reloadData, since the counts come from this one and the
            // tiles from m_allArray.
            self->m_shownArray = self->m_allArray;
            self->m_reloadPending = false;
            // The fetch starts before viewDidLoad creates the grid, hence the check.
            if (self->m_collectionView) self->m_collectionView->reloadData();
        },
        [self](const net::RequestOperation&, const net::Error& error) {
            core::log(error.description);
            // The grid keeps what it showed, and taps work on it again.
            self->m_allArray = self->m_shownArray;
            self->m_reloadPending = false;
        });
}

int TKAllClass::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<int>(m_shownArray.size());
}

int TKAllClass::numberOfItemsInSection(ui::CollectionView&, int section) {
    if (section < 0 || section >= static_cast<int>(m_shownArray.size())) return 0;
    return static_cast<int>(m_shownArray[static_cast<std::size_t>(section)]->CT_Child().size());
}

// Looks the tile up in m_allArray, so it gives null for an index out of range and also while a
// request has the list emptied. The pointer is borrowed from the list; copy what you need before
// clearing it.
const AllpeojectRow* TKAllClass::project(const ui::IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<int>(m_allArray.size())) return nullptr;
    const auto& children = m_allArray[static_cast<std::size_t>(ip.section)]->CT_Child();
    if (ip.row < 0 || ip.row >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(ip.row)].get();
}

std::shared_ptr<ui::CollectionViewCell> TKAllClass::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                           const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<XLCollectionViewCell>(
        collection.dequeueReusableCellWithReuseIdentifier("KCell", ip));
    const auto* row = project(ip);
    // While a reload is pending the list is empty: the tile keeps what it showed.
    if (!cell || !row) return cell;
    const std::string name = row->CT_Name().isNothing() ? "" : row->CT_Name().text();
    auto& label = *cell->twoLabel();
    label.setText(name);
    label.setTextColor(ui::Color::black());
    // Measures the name on one line with practically unlimited width, to get its natural width.
    const double textWidth = ui::textSize(name, ui::Font::system(15), 1e9, 1).width;
    const double tileWidth = cell->bounds().width();
    // A name that fits has its label moved right by half the spare width: 30 wide in a tile of 90
    // gives x = 30. A wider name starts at 10 and is held to the scaled width of 90.
    if (textWidth <= ui::scaleWidth(90))
        label.setFrame({(tileWidth - textWidth) / 2, ui::scaleHeight(15), tileWidth, 20});
    else
        label.setFrame({10, ui::scaleHeight(15), ui::scaleWidth(90), 20});
    // The background is replaced on each pass, so a reused cell doesn't keep the picture of
    // another project's status.
    auto background = std::make_shared<ui::ImageView>();
    background->setImage(
        ui::Image::named(row->CT_UserStatus().text() == "1" ? "selected@2x.png" : "l_ rectangle@2x.png"));
    cell->setBackgroundView(background);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
TKAllClass::viewForSupplementaryElementOfKind(ui::CollectionView& collection, const std::string& kind,
                                              const ui::IndexPath& ip) {
    auto header = std::dynamic_pointer_cast<HeaderReusableView>(
        collection.dequeueReusableSupplementaryView(kind, HeaderReusableView::kReuseIdentifier, ip));
    // Headings come from m_shownArray, so they stay in place while m_allArray is empty.
    if (header && ip.section >= 0 && ip.section < static_cast<int>(m_shownArray.size()))
        header->label()->setText(m_shownArray[static_cast<std::size_t>(ip.section)]->CT_Name().text());
    return header;
}

ui::Size TKAllClass::referenceSizeForHeaderInSection(ui::CollectionView&, int) {
    return {ui::Screen::width(), 45};
}

void TKAllClass::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& ip) {
    const auto* row = project(ip);
    if (m_reloadPending || !row) return;
    // The id and status are copied out here because row points into the list that is cleared
    // below.
    m_proID = row->CT_ID().text();
    const std::string status = row->CT_UserStatus().text();
    auto self = sharedSelf(*this);
    // The list is read again once the change has been answered, so the tiles show the new state.
    m_allArray.clear();
    m_reloadPending = true;
    // Runs after success and failure alike: the new fetch is what refills m_allArray and lifts
    // m_reloadPending, and without it taps would stay blocked.
    auto reload = [self](const net::RequestOperation&) { self->GetPeojectLeveInfo(); };
    auto manager = TKHTTPManager::sharedInstance();
    auto logged = [reload](const net::RequestOperation& op, const core::Value& reply) {
        core::log("responseObject===" + reply.text());
        reload(op);
    };
    auto failed = [reload](const net::RequestOperation& op, const net::Error& error) {
        core::log(error.description);
        reload(op);
    };
    const std::string proID = m_proID.text();
    // Status "0" adds the project and "1" removes it. With any other status no change is sent, but
    // the list is still fetched, which ends the pending state set above.
    if (status == "0")
        manager->SubmitUserPeojectWithUserID(m_userId, proID, false, logged, failed);
    else if (status == "1")
        manager->DeleteUserPeojectWithUserID(m_userId, proID, false, logged, failed);
    else
        GetPeojectLeveInfo();
}

// Nothing is sent here, because each tap has already sent its own change; the button just leaves
// the screen.
void TKAllClass::addBtnBtnClick() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Shows a reminder and stays on the screen; the alert has no delegate, so its button isn't
// reported back here. Leaving goes through addBtnBtnClick.
void TKAllClass::goBack() {
    ui::AlertView::make("温馨提示", "请保存所选科目~~", nullptr, "确定")->show();
}
