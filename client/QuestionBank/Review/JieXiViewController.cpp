/*
 * Shows the report of a submitted paper: the number of right answers, the time taken and a grid
 * with one numbered button per question, coloured by its result. viewDidLoad starts the
 * answer-card request and builds the views; the reply fills m_array and the labels and reloads the
 * grid, which reads m_array back through the data source methods. A grid button opens the full
 * analysis at its question, while the two bottom buttons open the wrong-answer analysis or the
 * full one. The paper's id and title are handed on to each of these screens.
 */
#include "client/QuestionBank/Review/JieXiViewController.h"

#include "client/App/Basics/CleanClass.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"
#include "client/QuestionBank/Review/AllJieXi.h"
#include "client/QuestionBank/Review/ErrorJieXi.h"
#include "client/QuestionBank/Review/ReviewScreen.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kAccent = ui::Color::rgb(41, 204, 216);
const ui::Color kPale = ui::Color::rgb(208, 244, 247);

std::shared_ptr<ui::Label> headerLabel(ui::Rect frame, const std::string& text, ui::Color colour) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(colour);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

} // namespace

// The reply handler writes to the labels and the grid built here, so it has to run after the build
// calls.
void JieXiViewController::viewDidLoad() {
    m_array.clear();
    m_userID = SignInKeys::accessToken().text();
    view()->setBackgroundColor(ui::Color::white());
    // This report's analyses are loaded afresh.
    CleanClass::cleanBoth();
    // While held, the request is only noted, and releaseFirstRequest sends it later.
    if (m_held)
        m_requestWaiting = true;
    else
        getRequest();
    buildHeader();
    buildGrid();
    buildButtons();
}

// Works in either order with viewDidLoad. Called before it, this only lifts the hold and
// viewDidLoad sends the request itself; called after it, the noted request goes out here. The note
// is cleared before sending, so a second call sends nothing.
void JieXiViewController::releaseFirstRequest() {
    m_held = false;
    if (!m_requestWaiting) return;
    m_requestWaiting = false;
    getRequest();
}

// The labels without text are kept as members because getRequest's reply fills them.
void JieXiViewController::buildHeader() {
    auto& root = *view();
    const double w = ui::Screen::width();
    auto header = std::make_shared<ui::ImageView>(ui::Rect(0, 0, w, ui::scaleHeight(145.5)));
    header->setImage(ui::Image::named("bg@2x.png"));
    root.addSubview(header);
    header->addSubview(headerLabel(ui::scaleRect(79, 81, 24, 13), "答对", ui::Color::white()));
    m_shuZiLab = headerLabel(ui::scaleRect(110, 40, 72, 89), "", ui::Color::white());
    m_shuZiLab->setTextAlignment(ui::TextAlignment::Center);
    m_shuZiLab->setFont(ui::Font::system(72));
    header->addSubview(m_shuZiLab);
    header->addSubview(headerLabel(ui::scaleRect(191, 81, 12, 13), "道", ui::Color::white()));
    m_allLab = headerLabel(ui::scaleRect(235.5, 81, 37, 13), "", kPale);
    header->addSubview(m_allLab);

    // The buttons belong to this controller's view, so a strong capture in their actions would
    // keep the controller alive through its own view.
    const auto weak = weakSelf(*this);
    auto back = [weak](ui::Control&) {
        if (auto self = weak.lock()) self->goBack();
    };
    auto arrow = std::make_shared<ui::Button>(
        ui::Rect(15, ui::scaleHeight960(55), ui::scaleWidth(10), ui::scaleWidth(18)));
    arrow->setImage(ui::Image::named("arrow@2x.png"));
    arrow->addTarget(this, back, ui::ControlEvent::TouchUpInside);
    root.addSubview(arrow);
    // A larger button without an image runs the same action, so a tap need not hit the narrow
    // arrow.
    auto backButton = std::make_shared<ui::Button>(
        ui::Rect(0, ui::scaleHeight960(20), ui::scaleWidth(64), ui::scaleWidth(64)));
    backButton->addTarget(this, back, ui::ControlEvent::TouchUpInside);
    root.addSubview(backButton);

    // Starts at the height given to the header image, so the two join without a gap.
    auto timeBar = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(145.5), w, ui::scaleHeight(25)));
    timeBar->setBackgroundColor(ui::Color::rgb(32, 194, 205));
    root.addSubview(timeBar);
    timeBar->addSubview(headerLabel(ui::scaleRect(10, 6.5, 60, 12), "答题时间:", kPale));
    m_fenZhong = headerLabel(ui::scaleRect(75, 6.5, 45, 12), "", ui::Color::white());
    timeBar->addSubview(m_fenZhong);

    auto caption = std::make_shared<ui::Label>(ui::scaleRect(10, 190, 36, 12));
    caption->setText("答题卡");
    caption->setTextColor(ui::Color::rgb(153, 153, 153));
    // 36 points hold the caption only in a smaller font, as on the answer sheet.
    caption->setAdjustsFontSizeToFitWidth(true);
    root.addSubview(caption);
}

void JieXiViewController::buildGrid() {
    ui::FlowLayout layout;
    const double item = ui::scaleWidth(35);
    layout.itemSize = {item, item};
    layout.sectionInset = {ui::scaleHeight(10), ui::scaleWidth(20), 150, 20};
    layout.minimumLineSpacing = 15;
    layout.minimumInteritemSpacing = 25;
    m_daTiCollectionView = std::make_shared<ui::CollectionView>(
        ui::Rect(0, ui::scaleHeight(210), ui::Screen::width(), ui::scaleHeight(300)), layout);
    m_daTiCollectionView->setBackgroundColor(ui::Color::white());
    m_daTiCollectionView->registerCellClass<DatiCollectionViewCell>(DatiCollectionViewCell::kReuseIdentifier);
    // The grid stays empty until the reply has filled m_array and calls reloadData.
    m_daTiCollectionView->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    view()->addSubview(m_daTiCollectionView);
}

void JieXiViewController::buildButtons() {
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    const double height = ui::scaleHeight960(75);
    const auto weak = weakSelf(*this);
    // The member pointer lets both buttons share one builder. The inner action copies weak and
    // action, because it runs long after this function's locals are gone.
    auto make = [&](ui::Rect frame, const char* title, void (JieXiViewController::*action)()) {
        auto button = std::make_shared<ui::Button>(frame);
        button->setBackgroundColor(kAccent);
        button->setTitle(title);
        button->setTitleColor(ui::Color::white());
        button->setFont(ui::Font::system(16));
        button->addTarget(
            this,
            [weak, action](ui::Control&) {
                if (auto self = weak.lock()) (self.get()->*action)();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(button);
    };
    // The quarter points leave a thin gap between the buttons: at a width of 320 the left one ends
    // at 159.75 and the right one starts at 160.25.
    make({0, h - height, w / 2 - 0.25, height}, "错误解析", &JieXiViewController::goError);
    make({w / 2 + 0.25, h - height, w / 2, height}, "全部解析", &JieXiViewController::goallJieXi);
}

void JieXiViewController::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

// Undoes only the tab bar change; the navigation bar hidden in viewWillAppear is left as it is.
void JieXiViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

// Entries are appended and m_isError is only ever raised, so m_array must be empty beforehand, as
// viewDidLoad leaves it. Three entries with results 1, 2 and 0 give "共3道", set m_isError and show
// the third entry's right count and time. A reply without rows gives "共0道" and leaves the other
// two labels blank.
void JieXiViewController::getRequest() {
    // The strong reference keeps the controller alive until the request is done, even if the
    // screen has been left by then.
    auto self = sharedSelf(*this);
    TKHTTPManager::sharedInstance()->GetTestPaperAnswerCardWithUserId(
        m_userID, fieldText(m_TestPPKID), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            for (const auto& row : reply.items()) {
                auto entry = DaTIKaModel::make(row);
                self->m_array.push_back(entry);
                // The last entry's figures stay on show.
                self->m_shuZiLab->setText(std::to_string(entry->QuesRightCount()));
                self->m_fenZhong->setText(entry->TestTime().text());
                if (entry->AnswerIsRight() == 2) self->m_isError = true;
            }
            self->m_allLab->setText("共" + std::to_string(self->m_array.size()) + "道");
            self->m_daTiCollectionView->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

int JieXiViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(m_array.size());
}

// Sets the title, action, tag, image and colour afresh on each fill, since a reused cell still has
// those of its former question.
std::shared_ptr<ui::CollectionViewCell> JieXiViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                    const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<DatiCollectionViewCell>(
        grid.dequeueReusableCellWithReuseIdentifier(DatiCollectionViewCell::kReuseIdentifier, ip));
    // A row outside m_array gets its cell back unfilled instead of indexing past the end.
    if (!cell || ip.row < 0 || ip.row >= static_cast<int>(m_array.size())) return cell;
    auto& button = *cell->daTiimg();
    button.setTitle(std::to_string(ip.row + 1));
    // Without this, a reused button would gather one more action per fill and a single tap would
    // open several screens.
    button.removeTarget(this);
    const auto weak = weakSelf(*this);
    button.addTarget(
        this,
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->xuanTi1(sender);
        },
        ui::ControlEvent::TouchUpInside);
    // The tag is the zero-based row that xuanTi1 reads, one less than the number shown.
    button.setTag(ip.row);
    switch (m_array[static_cast<std::size_t>(ip.row)]->AnswerIsRight()) {
    case 0:
        button.setBackgroundImage(ui::Image::named("l_circle_border@3x.png"));
        button.setTitleColor(kAccent);
        break;
    case 1:
        button.setBackgroundImage(ui::Image::named("s_circle_fill@3x.png"));
        button.setTitleColor(ui::Color::white());
        break;
    // Result 2 is the wrong answer: the same value raises m_isError in getRequest.
    case 2:
        button.setBackgroundImage(ui::Image::named("l_circle_redfill@3x.png"));
        button.setTitleColor(ui::Color::white());
        break;
    default:
        // An unknown result shows a plain number, not the look of the cell's previous item.
        button.setBackgroundImage(nullptr);
        button.setTitleColor(ui::Color::black());
        break;
    }
    return cell;
}

// The tag becomes the starting page: the button titled 5 has tag 4 and opens page index 4.
void JieXiViewController::xuanTi1(ui::Control& sender) {
    auto analysis = std::make_shared<AllJieXi>();
    analysis->setCurrentPage(sender.tag());
    analysis->setTestPPKID(m_TestPPKID);
    analysis->setLabName(m_tittleName);
    if (auto nav = navigationController()) nav->pushViewController(analysis, true);
}

// Differs from xuanTi1 only in setting no page, so the analysis opens at its own default.
void JieXiViewController::goallJieXi() {
    auto analysis = std::make_shared<AllJieXi>();
    analysis->setTestPPKID(m_TestPPKID);
    analysis->setLabName(m_tittleName);
    if (auto nav = navigationController()) nav->pushViewController(analysis, true);
}

// Depends on the loaded answer card: unless an entry with result 2 has arrived, the tap shows the
// "no wrong questions" alert and opens nothing.
void JieXiViewController::goError() {
    if (!m_isError) {
        ui::AlertView::make("温馨提示", "当前没有错题", nullptr, "确定")->show();
        return;
    }
    auto analysis = std::make_shared<ErrorJieXi>();
    analysis->setTestPPKID(m_TestPPKID);
    analysis->setLabName(m_tittleName);
    if (auto nav = navigationController()) nav->pushViewController(analysis, true);
}

// The clean-up of viewDidLoad runs again on leaving, whether or not there is a navigation
// controller to pop from.
void JieXiViewController::goBack() {
    CleanClass::cleanBoth();
    if (auto nav = navigationController()) nav->popViewController(true);
}
