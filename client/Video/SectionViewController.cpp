/*
 * Loads a course's chapters and answers taps on its lessons. Each appearance fetches the download
 * lists and then asks for the chapters; the reply fills m_sectionsArray, which the table methods
 * read. A tap on a row or on its icon first looks for a finished download by title and otherwise
 * asks the server for a video id. Both ways share m_askingVideo, so a lesson has one open question
 * at a time. Replies arrive later, when the screen may be covered or the download lists changed,
 * so the handlers check again before they open anything.
 */
#include "client/Video/SectionViewController.h"

#include "client/App/AppDelegate.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/Video/DWCustomPlayerViewController.h"
#include "client/Video/DWOfflineViewController.h"
#include "client/Video/MyClassViewController.h"
#include "client/Video/SectionTableViewCell.h"
#include "client/Video/VideoTexts.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"

#include <cstdio>

namespace {

// Without a list the answer is a new empty array and not null, because the callers loop over it
// without a check.
std::shared_ptr<DWDownloadItems::ItemArray> itemsOf(const std::shared_ptr<DWDownloadItems>& list) {
    // A list the application holds as nothing (after an account switch) reads as an empty one.
    return list ? list->items() : std::make_shared<DWDownloadItems::ItemArray>();
}

// A lesson, as its video id is asked for: its chapter and its own id.
std::string askingKey(const std::string& chapterId, const std::string& lessonId) {
    // The slash keeps pairs apart that would otherwise run together: chapter "1" with lesson "23"
    // gives "1/23", chapter "12" with lesson "3" gives "12/3".
    return chapterId + "/" + lessonId;
}

// Compares exactly, so the title must already have gone through spacedTitle, as the records'
// titles have. Null entries are skipped.
bool hasTitle(const DWDownloadItems::ItemArray& items, const std::string& title) {
    for (const auto& item : items)
        if (item && item->titleStr() == title) return true;
    return false;
}

} // namespace

void SectionViewController::viewDidLoad() {
    ui::ProgressHud::shared().dismiss();
    // The constructor gave the bar an empty title, and setTitlestr merely stores its text, so the
    // title must be set before the view loads to be seen here.
    setBarTitle(m_titlestr);
    BarScreen::viewDidLoad();
    auto& root = *view();

    auto more = std::make_shared<ui::Button>(
        ui::Rect(ui::scaleWidth(280), ui::scaleHeight960(55), ui::scaleWidth(30), ui::scaleWidth(25)));
    auto dots = std::make_shared<ui::ImageView>(ui::Rect(0, 10, 30, 6));
    dots->setImage(ui::Image::named("more_icon.png"));
    more->addSubview(dots);
    onTap(*more, this, weakAction(*this, &SectionViewController::editBtnClick));
    root.addSubview(more);

    // The menu is built here but not added to the view; editBtnClick adds and removes it, which is
    // why m_dropDownClosed starts as true.
    m_dropDown = std::make_shared<ui::ImageView>(ui::Rect(ui::scaleWidth(250), TitleBar::kHeight, 80, 100));
    m_dropDown->setImage(ui::Image::named("Group2@2x.png"));
    m_dropDown->setUserInteractionEnabled(true);
    struct Entry {
        const char* title;
        double y;
        void (SectionViewController::*action)();
    };
    for (const Entry& entry : {Entry{"我的课程", 25, &SectionViewController::littleBtn},
                               Entry{"我的缓存", 65, &SectionViewController::littleBtn222}}) {
        auto button = std::make_shared<ui::Button>(ui::Rect(0, entry.y, 80, 20));
        button->setTitle(entry.title);
        button->setFont(ui::Font::system(14));
        // Each entry carries its own member function, so a further menu line needs one more Entry
        // and a taller image view: the two buttons end at 45 and 85 of its 100 points.
        onTap(*button, this, weakAction(*this, entry.action));
        m_dropDown->addSubview(button);
    }

    const double top = TitleBar::kHeight;
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    root.addSubview(m_tableView);
}

// The lists must be fetched before loadChapters: both pointers are null until the first
// appearance, and the reply handler, the cells and lookUp dereference them unchecked. No row
// exists before that, since m_sectionsArray is still empty.
void SectionViewController::viewWillAppear(bool animated) {
    BarScreen::viewWillAppear(animated);
    auto app = AppDelegate::current();
    m_downLoadFinishArray = itemsOf(app ? app->downloadFinishItems() : nullptr);
    m_downLoadingArray = itemsOf(app ? app->downloadingItems() : nullptr);
    core::log("取到的数组里到底是什么:" + std::to_string(m_downLoadFinishArray->size()));
    loadChapters();
}

// The handler holds the screen by a shared pointer, so the screen lives at least until the reply
// has been dealt with.
void SectionViewController::loadChapters() {
    auto self = sharedAs<SectionViewController>();
    VTHTTPManager::sharedInstance()->GetMyCourseAndLessonWithCourseId(
        m_myId, false,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Cleared when the reply comes and not when the question is sent, so the old chapters
            // stay visible meanwhile and after a failure. If two replies follow each other, the
            // second replaces the first instead of doubling the sections.
            self->m_sectionsArray.clear();
            core::log("获取下载界面的cell上的数据：" + reply.toJson());
            for (auto& chapter : MyClassModel::listFromReply(reply)) {
                for (auto& lesson : chapter->LessonArray()) {
                    std::shared_ptr<DWDownloadItem> record;
                    const std::string title = VideoTexts::spacedTitle(lesson->L_Name());
                    for (const auto& item : *self->m_downLoadFinishArray)
                        if (item && item->titleStr() == title) {
                            // The first match in list order wins, the same choice lookUp makes, so
                            // the stored path and the file played on a tap come from the same
                            // record.
                            record = item;
                            break;
                        }
                    // setZyRowModel reads this mark as a number: 1 shows the player icon, 0 the
                    // download icon.
                    lesson->setDownLoadProgressStr(record ? "1" : "0");
                    if (record) lesson->setVideoPath(record->videoPath());
                }
                // The chapter is moved away here, so its lessons have to be marked before this
                // step.
                self->m_sectionsArray.push_back(std::move(chapter));
            }
            if (self->m_tableView) self->m_tableView->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            // The sections are left as they were; the student just gets the alert.
            core::log(error.description);
            VideoTexts::showNotUpdatedAlert();
        });
}

int SectionViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    if (section < 0 || static_cast<std::size_t>(section) >= m_sectionsArray.size()) return 0;
    return static_cast<int>(m_sectionsArray[static_cast<std::size_t>(section)]->LessonArray().size());
}

// Gives null for a path outside the current chapters. Callers must check it, because a path
// remembered by a button or a delayed tap can be older than the last reply, which may have brought
// fewer chapters or lessons.
std::shared_ptr<rowModel> SectionViewController::lessonAt(const ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= m_sectionsArray.size())
        return nullptr;
    const auto& lessons = m_sectionsArray[static_cast<std::size_t>(indexPath.section)]->LessonArray();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= lessons.size()) return nullptr;
    return lessons[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<ui::TableViewCell>
SectionViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Section 1, row 2 gives "cell12". Two 64-bit numbers take at most 20 characters each, so with
    // "cell" and the closing zero 45 of the 48 bytes are used.
    char identifier[48];
    std::snprintf(identifier, sizeof identifier, "cell%ld%ld", static_cast<long>(indexPath.section),
                  static_cast<long>(indexPath.row));
    auto cell =
        std::dynamic_pointer_cast<SectionTableViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = std::make_shared<SectionTableViewCell>(identifier);
        cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    }
    const auto lesson = lessonAt(indexPath);
    if (!lesson) return cell;
    // A dequeued cell may have shown another lesson, so title, icon, index path and target are all
    // set again on each call.
    cell->setZyRowModel(*lesson);
    const std::string title = VideoTexts::spacedTitle(lesson->L_Name());
    // Replaces the icon setZyRowModel has just chosen, because the mark knows nothing of running
    // downloads. The running list is asked first, so a title found in both lists shows as ongoing.
    const char* icon = hasTitle(*m_downLoadingArray, title)      ? "ongoing_icon@2x.png"
                       : hasTitle(*m_downLoadFinishArray, title) ? "player_icon@2x.png"
                                                                 : "download_icon@2x.png";
    cell->rightImageView->setImage(ui::Image::named(icon));
    cell->rightButton->setIndexPath(indexPath);
    // A reused cell's button still has this screen as its target; without the removal, targets
    // would pile up and one tap would run the action several times.
    cell->rightButton->removeTarget(this);
    onTap(*cell->rightButton, this, weakAction(*this, &SectionViewController::xiazaiBtnClick));
    return cell;
}

double SectionViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The title label of SectionTableViewCell is laid out with the same scaled 53, so change both
    // together.
    return ui::scaleHeight(53);
}

double SectionViewController::heightForHeaderInSection(ui::TableView&, int) {
    return ui::scaleHeight(35);
}

std::shared_ptr<ui::View> SectionViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    // Must stay equal to heightForHeaderInSection, which reserves the space this view fills.
    const double height = ui::scaleHeight(35);
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, table.bounds().size.width, height));
    header->setBackgroundColor(ui::Color::rgb(244, 244, 244));
    auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, table.bounds().size.width - 30, height));
    label->setFont(ui::Font::system(18));
    // A section out of range keeps an empty label. Chapter names have their HTML entities decoded,
    // while lesson titles just get their "&nbsp;" replaced, as those must match the download
    // records.
    if (section >= 0 && static_cast<std::size_t>(section) < m_sectionsArray.size())
        label->setText(core::decodingHtmlEntities(
            shownText(m_sectionsArray[static_cast<std::size_t>(section)]->C_Name())));
    header->addSubview(label);
    return header;
}

std::shared_ptr<DWDownloadItem> SectionViewController::lookUp(const rowModel& lesson) {
    const std::string title = VideoTexts::spacedTitle(lesson.L_Name());
    // Reset first, so a lesson without a record does not keep the answer of the previous lookup.
    // The match is by title alone; the video ids are merely logged.
    m_downOrPlay = false;
    for (const auto& item : *m_downLoadFinishArray) {
        if (!item) continue;
        core::log("model1.vid:" + lesson.V_id().value_or("(null)") +
                  "===" + item->videoId().value_or("(null)"));
        if (item->titleStr() == title) {
            m_downOrPlay = true;
            return item;
        }
    }
    return nullptr;
}

// Hands the player a local path and no video id; the online way in didSelectRowAtIndexPath does
// the reverse.
void SectionViewController::play(const rowModel& lesson, const std::string& videoPath) {
    auto player = std::make_shared<DWCustomPlayerViewController>();
    player->setTitleStr(VideoTexts::spacedTitle(lesson.L_Name()));
    player->setVideoLocalPath(videoPath);
    if (auto navigation = navigationController()) navigation->pushViewController(player, true);
}

void SectionViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath);
    const auto lesson = lessonAt(indexPath);
    if (!lesson) return;
    // The record the lookup found gives the file, also for a download finished while the list shows.
    if (const auto record = lookUp(*lesson)) return play(*lesson, record->videoPath().value_or(""));
    // The index needs no check of its own, as lessonAt has already found a lesson in this section.
    const std::string chapterId =
        shownText(m_sectionsArray[static_cast<std::size_t>(indexPath.section)]->C_ID());
    const std::string lessonId = shownText(lesson->L_ID());
    // One question, and one player, however often the lesson is touched while its video id is asked for.
    const std::string asked = askingKey(chapterId, lessonId);
    // insert reports false when the key is already there, which means a question for this lesson
    // is still open. Both handlers erase the key, so a later touch can ask again.
    if (!m_askingVideo.insert(asked).second) return;
    auto self = sharedAs<SectionViewController>();
    VTHTTPManager::sharedInstance()->GetLessionUrlWithClassID(
        chapterId, m_myId, lessonId, m_userId, false,
        [self, lesson, asked](const net::RequestOperation&, const core::Value& reply) {
            self->m_askingVideo.erase(asked);
            core::log(reply.toJson());
            const auto ids = VideoTexts::videoIdsOf(reply);
            // Of several entries the last one is played: the ids "a" and "b" open "b". The icon
            // area differs, as getVidWithC_ID hands on each id.
            self->m_videoId = ids.empty() ? std::string() : ids.back();
            if (self->m_videoId.empty()) return VideoTexts::showNotUpdatedAlert();
            auto player = std::make_shared<DWCustomPlayerViewController>();
            player->setTitleStr(VideoTexts::spacedTitle(lesson->L_Name()));
            player->setVideoId(self->m_videoId);
            LateReply::push(*self, player);
        },
        [self, asked](const net::RequestOperation&, const net::Error& error) {
            self->m_askingVideo.erase(asked);
            core::log(error.description);
        });
}

// The index path is copied at the tap, because the table may give the button to another row before
// the delayed call runs. The weak pointer keeps a waiting call from holding on to a closed screen.
void SectionViewController::xiazaiBtnClick(ui::Control& sender) {
    auto* button = dynamic_cast<RightBtn*>(&sender);
    if (!button) return;
    const ui::IndexPath indexPath = button->indexPath();
    const auto weak = weakSelf(*this);
    ui::debounce(this, "xiazaiBtnClick:", button, [weak, indexPath] {
        if (auto self = weak.lock()) self->getXiazaiBtnClick(indexPath);
    });
}

void SectionViewController::getXiazaiBtnClick(ui::IndexPath indexPath) {
    const auto lesson = lessonAt(indexPath);
    if (!lesson) return;
    // Called for its effect on m_downOrPlay; the record itself is looked up again when the id
    // arrives.
    lookUp(*lesson);
    const auto& chapter = *m_sectionsArray[static_cast<std::size_t>(indexPath.section)];
    const auto weak = weakSelf(*this);
    getVidWithC_ID(shownText(chapter.C_ID()), m_myId, shownText(lesson->L_ID()), m_userId,
                   [weak, lesson](const std::string& videoId, bool onScreen) {
                       auto self = weak.lock();
                       if (!self) return;
                       // Stored before the lookup below, which logs the lesson's id. The callback
                       // runs once for each id of the reply, so the last one stays in the model.
                       lesson->setV_id(videoId);
                       if (videoId.empty()) return VideoTexts::showNotUpdatedAlert();
                       // A download may have finished while the id was asked for, so the lists are
                       // searched anew before the lesson is queued a second time.
                       if (const auto record = self->lookUp(*lesson)) {
                           if (onScreen) self->play(*lesson, record->videoPath().value_or(""));
                           return;
                       }
                       // The spaced title is what later lookups compare with. The big title joins
                       // two texts: "Maths" and "Unit 1" give "Maths-Unit 1".
                       const DWOfflineViewController::Lesson queued{
                           videoId, VideoTexts::spacedTitle(lesson->L_Name()),
                           self->m_BigStr + "-" + self->m_titlestr, std::nullopt};
                       // Left meanwhile, the list opens nothing over the screen shown; the lesson is
                       // queued all the same, as the offline screen would have queued it.
                       if (!onScreen) return DWOfflineViewController::queueElsewhere(queued);
                       auto offline = std::make_shared<DWOfflineViewController>();
                       offline->setBigTitleStr(queued.bigTitleStr);
                       offline->setVideoId(queued.videoId);
                       offline->setTitleStr(queued.titleStr);
                       if (auto navigation = self->navigationController())
                           navigation->pushViewController(offline, true);
                   });
}

void SectionViewController::getVidWithC_ID(const std::string& C_ID, const std::string& courseID,
                                           const std::string& lessionID, const std::string& userID,
                                           VideoIdBlock completion) {
    // One question however often a lesson's icon area, or its row, is touched while its video id is
    // asked for.
    const std::string asked = askingKey(C_ID, lessionID);
    // Returns without calling completion when the lesson's question is already open, also when a
    // tap on the row asked it.
    if (!m_askingVideo.insert(asked).second) return;
    auto self = sharedAs<SectionViewController>();
    VTHTTPManager::sharedInstance()->GetLessionUrlWithClassID(
        C_ID, courseID, lessionID, userID, false,
        [self, completion, asked](const net::RequestOperation&, const core::Value& reply) {
            // Erased before the early return below; otherwise a reply without entries would block
            // the lesson for as long as this screen lives.
            self->m_askingVideo.erase(asked);
            const auto ids = VideoTexts::videoIdsOf(reply);
            // A reply without an entry has nothing to play or queue.
            if (ids.empty()) return VideoTexts::showNotUpdatedAlert();
            // Ids that come once the student has left the list open nothing over the screen he is on.
            // Checked once: the screens the entries open one after the other cover the list.
            const bool onScreen = LateReply::isOnScreen(*self);
            // Empty ids are handed on too, so completion has to deal with them. Two entries mean
            // two calls with the same onScreen.
            for (const auto& id : ids)
                completion(id, onScreen);
        },
        [self, asked](const net::RequestOperation& operation, const net::Error&) {
            // completion is not called after a failure, so callers must not wait for it.
            self->m_askingVideo.erase(asked);
            core::log("=====operation.responseString" + operation.responseString());
        });
}

void SectionViewController::editBtnClick() {
    core::log("editBtnClick");
    if (m_dropDownClosed) {
        // Adding the menu as the last subview puts it above the table, which also begins at the
        // bar's lower edge.
        m_dropDown->setFrame({ui::scaleWidth(250), TitleBar::kHeight, 80, 100});
        view()->addSubview(m_dropDown);
    } else {
        m_dropDown->removeFromSuperview();
    }
    m_dropDownClosed = !m_dropDownClosed;
}

void SectionViewController::littleBtn() {
    core::log(" 我的课程");
    auto classes = std::make_shared<MyClassViewController>();
    // The user id has to be passed on before the push. The menu is not closed here, so it is still
    // open when the student comes back.
    classes->setUserId(m_userId);
    if (auto navigation = navigationController()) navigation->pushViewController(classes, false);
}

// Opens the offline screen with no lesson set, unlike getXiazaiBtnClick, which gives it a video id
// and titles to queue.
void SectionViewController::littleBtn222() {
    core::log("我的缓存");
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<DWOfflineViewController>(), false);
}
