/*
 * Shows a plain grid of question numbers for screens that review a paper, without requesting
 * anything itself. The number of cells comes from m_arrayCount, which has to be set before the
 * grid loads. A tapped number passes its index to the AnalysisScreen in the navigation stack and
 * pops to it, while the bar's arrow and the bottom button go back one screen and leave the index
 * alone. The screen must be owned by a shared_ptr, since its callbacks and data source are taken
 * from one.
 */
#include "client/QuestionBank/Practice/DaTiKa.h"

#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "client/QuestionBank/Review/AnalysisScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <climits>

void DaTiKa::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(ui::Color::rgb(246, 246, 246));
    const auto weak = weakSelf(*this);
    // Shared by the arrow and the bottom button; the weak pointer avoids a cycle through the views
    // that store it.
    auto back = [weak] {
        if (auto self = weak.lock()) self->goBack();
    };
    PracticeBar::build(root, "答题卡", 17, back);

    const ui::FlowLayout layout = DatiCollectionViewCell::gridLayout();
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    m_collectionView = std::make_shared<ui::CollectionView>(
        ui::Rect(0, ui::scaleHeight(65), w, ui::scaleHeight(500)), layout);
    m_collectionView->setBackgroundColor(ui::Color::white());
    m_collectionView->registerCellClass<DatiCollectionViewCell>(DatiCollectionViewCell::kReuseIdentifier);
    m_collectionView->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    root.addSubview(m_collectionView);

    auto button = std::make_shared<ui::Button>(
        ui::Rect(20, h - ui::scaleHeight960(100), w - 40, ui::scaleHeight960(60)));
    button->setCornerRadius(20);
    button->setBackgroundColor(ui::Color::rgb(41, 204, 216));
    button->setTitle("返回");
    button->setTitleColor(ui::Color::white());
    button->setFont(ui::Font::system(16));
    button->addTarget(
        this, [back](ui::Control&) { back(); }, ui::ControlEvent::TouchUpInside);
    root.addSubview(button);
}

void DaTiKa::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

// Puts back the tab bar but leaves the navigation bar hidden.
void DaTiKa::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

int DaTiKa::numberOfItemsInSection(ui::CollectionView&, int) {
    // Clamped while still 64 bits wide: -3 gives an empty grid, and a count above INT_MAX stops
    // there instead of wrapping in the cast.
    return static_cast<int>(std::clamp<std::int64_t>(m_arrayCount, 0, INT_MAX));
}

std::shared_ptr<ui::CollectionViewCell> DaTiKa::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                       const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<DatiCollectionViewCell>(
        collection.dequeueReusableCellWithReuseIdentifier(DatiCollectionViewCell::kReuseIdentifier, ip));
    if (!cell) return cell;
    auto& button = *cell->daTiimg();
    button.setTitle(std::to_string(ip.row + 1));
    cell->setTapAction(this, weakAction(*this, &DaTiKa::xuanTi));
    // The tag is the zero-based row that setAnswerIndex receives: the cell titled "1" sends 0.
    button.setTag(ip.row);
    button.setBackgroundImage(ui::Image::named("l_circle_border@3x.png"));
    button.setTitleColor(ui::Color::rgb(41, 204, 216));
    return cell;
}

void DaTiKa::xuanTi(ui::Control& sender) {
    auto nav = navigationController();
    if (!nav) return;
    // Holds this screen through the loop, as the pop may release it; the stack is copied for the
    // same reason, since popping changes the original.
    auto keep = shared_from_this();
    const auto stack = nav->viewControllers();
    for (const auto& screen : stack) {
        auto analysis = std::dynamic_pointer_cast<AnalysisScreen>(screen);
        if (!analysis) continue;
        analysis->setAnswerIndex(sender.tag());
        nav->popToViewController(analysis, true);
    }
}

void DaTiKa::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}
