#include "client/QuestionBank/Review/JieXiViewController.h"

#include "client/App/Basics/CleanClass.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void JieXiViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(ui::Color::white());
    CleanClass::cleanBoth();
    std::weak_ptr<ViewController> weak = weak_from_this();
    PracticeBar::build(root, m_tittleName, 17, [weak] {
        if (auto self = std::static_pointer_cast<JieXiViewController>(weak.lock())) self->goBack();
    });
    ui::FlowLayout layout;
    const double item = ui::scaleWidth(35);
    layout.itemSize = {item, item};
    layout.sectionInset = {ui::scaleHeight(10), ui::scaleWidth(20), 150, 20};
    layout.minimumLineSpacing = 15;
    layout.minimumInteritemSpacing = 25;
    m_grid = std::make_shared<ui::CollectionView>(
        ui::Rect(0, ui::scaleHeight(64), ui::Screen::width(), ui::Screen::height() - ui::scaleHeight(64)),
        layout);
    m_grid->setBackgroundColor(ui::Color::white());
    m_grid->registerCellClass<DatiCollectionViewCell>(DatiCollectionViewCell::kReuseIdentifier);
    m_grid->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    root.addSubview(m_grid);
    if (m_held)
        m_requestWaiting = true;
    else
        getRequest();
}

void JieXiViewController::releaseFirstRequest() {
    m_held = false;
    if (!m_requestWaiting) return;
    m_requestWaiting = false;
    getRequest();
}

void JieXiViewController::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

void JieXiViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

void JieXiViewController::goBack() {
    CleanClass::cleanBoth();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void JieXiViewController::getRequest() {
    auto self = std::static_pointer_cast<JieXiViewController>(shared_from_this());
    core::OptText paper;
    if (!m_TestPPKID.isMissing()) paper = m_TestPPKID.text();
    TKHTTPManager::sharedInstance()->GetTestPaperAnswerCardWithUserId(
        SignInKeys::accessToken().text(), paper, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_array.clear();
            for (const auto& row : reply.items())
                self->m_array.push_back(DaTIKaModel::make(row));
            if (self->m_grid) self->m_grid->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

int JieXiViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(m_array.size());
}

std::shared_ptr<ui::CollectionViewCell> JieXiViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                    const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<DatiCollectionViewCell>(
        grid.dequeueReusableCellWithReuseIdentifier(DatiCollectionViewCell::kReuseIdentifier, ip));
    if (!cell || ip.row >= static_cast<int>(m_array.size())) return cell;
    const auto& entry = *m_array[static_cast<std::size_t>(ip.row)];
    cell->daTiimg()->setTitle(std::to_string(ip.row + 1));
    // Right answers filled, wrong ones marked, undone ones open.
    const char* image = entry.QuesIsDone() == 0      ? "l_circle_border@3x.png"
                        : entry.AnswerIsRight() == 1 ? "s_circle_fill@3x.png"
                                                     : "answer_marker_icon@3x.png";
    cell->daTiimg()->setBackgroundImage(ui::Image::named(image));
    cell->daTiimg()->setTitleColor(entry.QuesIsDone() == 0 ? ui::Color::rgb(41, 204, 216)
                                                           : ui::Color::white());
    return cell;
}
