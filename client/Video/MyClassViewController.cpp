/*
 * Fetches the student's classes each time the screen appears, shows them as rows, and leads on to
 * the course screen or the player. A tap on a row goes straight to openCourses(), while a tap on a
 * row's button passes through goLearn(), which picks getGoLearn() or getGotooLearn() by the
 * button's title. Rows are plain indexes into m_classList, which is emptied and refilled while the
 * screen lives, so each use of an index checks its range first. The request handlers hold the
 * screen by shared pointer, so it outlives a pending reply.
 */
#include "client/Video/MyClassViewController.h"

#include "client/App/Basics/AboutHTMLString.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/Video/CourseDetailsController.h"
#include "client/Video/DWCustomPlayerViewController.h"
#include "client/Video/MyClassCell.h"
#include "client/Video/VideoTexts.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kBackground = ui::Color::rgb(246, 246, 246);

} // namespace

void MyClassViewController::viewDidLoad() {
    BarScreen::viewDidLoad();
    view()->setBackgroundColor(kBackground);
    // The table starts below the title bar and gives up the same height, so its foot meets the
    // bottom of the screen.
    const double top = TitleBar::kHeight;
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(kBackground);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_tableView);
}

void MyClassViewController::viewWillAppear(bool animated) {
    BarScreen::viewWillAppear(animated);
    // The reply appends to the list, so it has to be emptied first or a return to this screen
    // would show the classes twice. The reload right after keeps the table from showing rows that
    // no longer have a record.
    m_classList.clear();
    if (m_tableView) m_tableView->reloadData();
    loadClasses();
}

void MyClassViewController::loadClasses() {
    auto self = sharedAs<MyClassViewController>();
    VTHTTPManager::sharedInstance()->getMyclassWithStudent(
        m_userId, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // A reply that is not an array gives no models, so the table simply stays empty.
            for (auto& model : MyClassModel::listFromReply(reply))
                self->m_classList.push_back(std::move(model));
            if (self->m_tableView) self->m_tableView->reloadData();
            core::log("我的课程的返回数据：" + reply.toJson());
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

std::shared_ptr<ui::TableViewCell>
MyClassViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MyClassCell>(
        table.dequeueReusableCellWithIdentifier(MyClassCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<MyClassCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    // A row without a record still gets a cell, because the table needs one for each row it asks
    // about.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_classList.size()) return cell;
    const MyClassModel& model = *m_classList[static_cast<std::size_t>(indexPath.row)];
    cell->titlleLab->setText(AboutHTMLString::replaceStringWithStr(shownText(model.C_Name())));
    cell->contentLab->setText("当前进度: " +
                              AboutHTMLString::replaceStringWithStr(shownText(model.LastLessoin())));
    ui::ImageLoader::setImageWithURL(*cell->imgView, shownText(model.ImageUrl()), "220X140_02.png");
    cell->digitalLab->setText(model.percentText());
    cell->jinDu->setProgress(model.progressRatio());
    // This title is more than a label: goLearn() compares it with the same text to choose between
    // starting and continuing, so both places must change together.
    cell->learnBtn->setTitle(model.LastLessoin().isNothing() ? "开始学习" : "继续学习");
    // The tag is how goLearn() finds the row again, so it must be set anew each time a reused cell
    // is filled.
    cell->learnBtn->setTag(indexPath.row);
    // A reused cell's button still has the target from its earlier row; without removing it,
    // registrations would pile up and one tap would run the action several times.
    cell->learnBtn->removeTarget(this);
    onTap(*cell->learnBtn, this, weakAction(*this, &MyClassViewController::goLearn));
    return cell;
}

double MyClassViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ui::scaleHeight(142.5);
}

void MyClassViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_classList.size()) return;
    openCourses(*m_classList[static_cast<std::size_t>(indexPath.row)]);
}

// Shared by a tap on the row and by the start button, so both open the same course screen with the
// same values. Without a navigation controller nothing is shown.
void MyClassViewController::openCourses(const MyClassModel& model) {
    auto courses = std::make_shared<CourseDetailsController>();
    courses->setStr2(VideoTexts::spacedTitle(model.LastLessoin()));
    courses->setUserId(m_userId);
    courses->setTitlestr(shownText(model.C_Name()));
    courses->setRsPercent(shownText(model.RsPercent()));
    courses->setMyId(shownText(model.C_ID()));
    courses->setFloatStr(model.percentText());
    if (auto navigation = navigationController()) navigation->pushViewController(courses, true);
}

void MyClassViewController::goLearn(ui::Control& sender) {
    auto* button = dynamic_cast<ui::Button*>(&sender);
    if (!button) return;
    // Row and title are read at the moment of the tap, since the cell may be reused for another
    // row before the block below runs.
    const int row = button->tag();
    const bool start = button->currentTitle() == "开始学习";
    // The block gets only a weak reference: if the screen is gone by the time it runs, the tap is
    // dropped.
    const auto weak = weakSelf(*this);
    ui::debounce(this, "goLearn:", button, [weak, row, start] {
        auto self = weak.lock();
        if (!self) return;
        if (start)
            self->getGoLearn(row);
        else
            self->getGotooLearn(row);
    });
}

void MyClassViewController::getGoLearn(int row) {
    // Checked again here because the list may have been emptied between the tap and this call.
    if (row < 0 || static_cast<std::size_t>(row) >= m_classList.size()) return;
    openCourses(*m_classList[static_cast<std::size_t>(row)]);
}

void MyClassViewController::getGotooLearn(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_classList.size()) return;
    // One question, and one player, however often 继续学习 is tapped while the last lesson is asked for
    // (a slow reply outlasts the tap's debounce).
    if (m_askingVideo) return;
    // Set before the request goes out, so that the handlers, which both clear it, have the last
    // word. A new way out of either handler must clear it too, or the button would stay dead for
    // this screen.
    m_askingVideo = true;
    // A shared pointer rather than a reference into the list: viewWillAppear() may clear the list
    // before the reply arrives, and the handler still needs the lesson's name for the player's
    // title.
    const auto model = m_classList[static_cast<std::size_t>(row)];
    m_C_ID = shownText(model->C_ID());
    m_LastLessoinID = shownText(model->LastLessoinID());
    m_LCourseID = shownText(model->LCourseID());
    auto self = sharedAs<MyClassViewController>();
    VTHTTPManager::sharedInstance()->GetLessionUrlWithClassID(
        m_C_ID, m_LCourseID, m_LastLessoinID, m_userId, false,
        [self, model](const net::RequestOperation&, const core::Value& reply) {
            self->m_askingVideo = false;
            core::log(reply.toJson());
            const auto ids = VideoTexts::videoIdsOf(reply);
            // The last entry counts; a reply without one plays nothing, not the id of an earlier lesson.
            self->m_videoId = ids.empty() ? std::string() : ids.back();
            core::log(self->m_videoId);
            // Covers both a reply without ids and one whose last id is empty; no player is created
            // in either case.
            if (self->m_videoId.empty()) return VideoTexts::showNotUpdatedAlert();
            auto player = std::make_shared<DWCustomPlayerViewController>();
            player->setTitleStr(VideoTexts::spacedTitle(model->LastLessoin()));
            player->setVideoId(self->m_videoId);
            LateReply::push(*self, player);
        },
        [self](const net::RequestOperation& operation, const net::Error&) {
            self->m_askingVideo = false;
            const std::string& text = operation.responseString();
            core::log(text);
            // Only these two answers bring up the alert; other failures are just logged.
            if (text == "-1" || text == "-2") VideoTexts::showNotUpdatedAlert(false);
        });
}

void MyClassViewController::goBack() {
    // The progress display is shared rather than owned by this screen, so it is dismissed here
    // before leaving.
    ui::ProgressHud::shared().dismiss();
    BarScreen::goBack();
}
