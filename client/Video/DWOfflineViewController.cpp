#include "client/Video/DWOfflineViewController.h"

#include "client/App/AppConfig.h"
#include "client/App/AppDelegate.h"
#include "client/App/WeakAction.h"
#include "client/Video/DWCustomPlayerViewController.h"
#include "client/Video/DWOfflineTableViewCell.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Sandbox.h"
#include "platform/services/VideoDownloader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kRowHeight = 80;

// "%s():%d …", the way the video code begins its log lines.
void logLine(const char* function, int line, const std::string& text) {
    core::log(core::format("%s():%d ", {function, std::to_string(line)}) + text);
}

std::shared_ptr<AppDelegate> application() {
    return AppDelegate::current();
}

// The busy flag is the application's, read at each use: the queue starts nothing while it is set.
void setApplicationBusy(bool busy) {
    if (auto app = application(); app && app->downloadingItems()) app->downloadingItems()->setIsBusy(busy);
}

// A transfer runs for the record: it holds a downloader and is starting or downloading. A record left
// in such a state by an interrupted run has no downloader and nothing runs for it.
bool isRunning(const DWDownloadItem& item) {
    return item.downloader() && (item.videoDownloadStatus() == kVideoDownloadStarting ||
                                 item.videoDownloadStatus() == kVideoDownloadDownloading);
}

// Whether the record waits for the queue: waiting, or shown as starting or downloading while nothing
// runs for it (it then starts again from zero).
bool isQueued(const DWDownloadItem& item) {
    const VideoDownloadStatus status = item.videoDownloadStatus();
    return status == kVideoDownloadWaiting ||
           ((status == kVideoDownloadStarting || status == kVideoDownloadDownloading) && !isRunning(item));
}

// Moves a finished record from the downloading list to the front of the finished list; false when the
// downloading list no longer holds it. The file stays: the record still names it.
bool moveToFinished(DWDownloadItems& downloading, DWDownloadItems& finished,
                    const std::shared_ptr<DWDownloadItem>& item) {
    const auto index = downloading.indexOf(*item);
    if (!index) return false;
    downloading.items()->erase(downloading.items()->begin() + static_cast<std::ptrdiff_t>(*index));
    finished.items()->insert(finished.items()->begin(), item);
    return true;
}

// The size of the record's file on disk; nothing when it cannot be looked at now.
std::optional<std::int64_t> sizeOnDisk(const DWDownloadItem& item) {
    return item.videoPath() ? core::FileSizes().of(*item.videoPath()) : 0;
}

// Why a finished download's file is not the whole video, or nothing: a finished record must name a
// complete file. A finish comes only once the downloader has read its file through: a file that cannot
// be looked at a moment later is not taken for one cut short, and the next start checks it again.
std::optional<std::string> notWhole(const DWDownloadItem& item) {
    const auto size = sizeOnDisk(item);
    if (item.videoFileSize() > 0 && (!size || *size == item.videoFileSize())) return std::nullopt;
    return "文件不完整: " + std::to_string(size.value_or(0)) + " / " + std::to_string(item.videoFileSize()) +
           " 字节";
}

// Writes the application's downloading list when it holds the record: a record's file path and size are
// stored once its transfer knows them, so that a finish the disk cannot store is finished by the next
// start instead of being fetched again.
void storeDownloading(const DWDownloadItem& item) {
    auto app = application();
    if (app && app->downloadingItems() && app->downloadingItems()->indexOf(item))
        app->writeDownloadLists(ChangedLists::Downloading);
}

// After an account switch the application holds no lists until it is active again: a lesson queued
// meanwhile goes into lists it takes, so that the lesson is queued, run and stored. Answers whether it
// took any.
bool holdLists(AppDelegate& app, std::shared_ptr<DWDownloadItems> downloading,
               std::shared_ptr<DWDownloadItems> finished) {
    bool took = false;
    if (!app.downloadingItems()) {
        app.setDownloadingItems(std::move(downloading));
        took = true;
    }
    if (!app.downloadFinishItems()) {
        app.setDownloadFinishItems(std::move(finished));
        took = true;
    }
    return took;
}

void postProgress(float progress) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(progress));
    core::NotificationCenter::defaultCenter().post(DWOfflineViewController::kCircleProgressNotification,
                                                   nullptr,
                                                   core::Value::object().set("process", std::string(text)));
}

} // namespace

// ---- Groupings ----

void DWOfflineViewController::SortedItems::add(const std::shared_ptr<DWDownloadItem>& item) {
    if (!item) return;
    const std::string key = item->sectionStr().value_or("");
    auto section = std::find_if(m_sections.begin(), m_sections.end(),
                                [&](const auto& entry) { return entry.first == key; });
    if (section == m_sections.end())
        m_sections.emplace_back(key, DWDownloadItems::ItemArray{item});
    else
        section->second.push_back(item);
}

void DWOfflineViewController::SortedItems::remove(const DWDownloadItem& item) {
    for (auto section = m_sections.begin(); section != m_sections.end(); ++section) {
        auto& rows = section->second;
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](const auto& held) { return held.get() == &item; });
        if (row == rows.end()) continue;
        rows.erase(row);
        if (rows.empty()) m_sections.erase(section);
        return;
    }
}

void DWOfflineViewController::SortedItems::follow(const DWDownloadItems::ItemArray& items) {
    std::vector<const DWDownloadItem*> gone;
    for (const auto& section : m_sections)
        for (const auto& row : section.second)
            if (std::none_of(items.begin(), items.end(), [&](const auto& item) { return item == row; }))
                gone.push_back(row.get());
    for (const auto* item : gone)
        remove(*item);
    for (const auto& item : items)
        if (item && !indexPathOf(*item)) add(item);
}

int DWOfflineViewController::SortedItems::rowCount(int section) const {
    if (section < 0 || section >= sectionCount()) return 0;
    return static_cast<int>(m_sections[static_cast<std::size_t>(section)].second.size());
}

std::shared_ptr<DWDownloadItem>
DWOfflineViewController::SortedItems::at(const ui::IndexPath& indexPath) const {
    if (indexPath.row < 0 || indexPath.row >= rowCount(indexPath.section)) return nullptr;
    return m_sections[static_cast<std::size_t>(indexPath.section)]
        .second[static_cast<std::size_t>(indexPath.row)];
}

std::optional<ui::IndexPath>
DWOfflineViewController::SortedItems::indexPathOf(const DWDownloadItem& item) const {
    for (std::size_t section = 0; section < m_sections.size(); ++section) {
        const auto& rows = m_sections[section].second;
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].get() == &item)
                return ui::IndexPath{static_cast<int>(section), static_cast<int>(row)};
    }
    return std::nullopt;
}

std::string DWOfflineViewController::SortedItems::sectionText(int section) const {
    const auto first = at({section, 0});
    return first ? first->sectionStr().value_or("") : "";
}

// ---- The screen ----

DWOfflineViewController::DWOfflineViewController() {
    // The tick runs from now until the screen first leaves the top, and never keeps the screen alive.
    m_timer = core::Timer::scheduled(kTimerInterval, true, [this](core::Timer&) { timerHandler(); });
}

DWOfflineViewController::~DWOfflineViewController() {
    if (m_timer) m_timer->invalidate();
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void DWOfflineViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    const auto weak = weakSelf(*this);
    m_bar = TitleBar::build(*view(), "", [weak] {
        if (auto self = weak.lock(); self && self->navigationController())
            self->navigationController()->popViewController(true);
    });

    loadDownloadItems();
    core::NotificationCenter::defaultCenter().addObserver(this, kLoadDownloadItemsNotification,
                                                          [weak](const core::Notification&) {
                                                              if (auto self = weak.lock()) {
                                                                  self->loadAPPDownloadItems();
                                                                  self->followLists();
                                                              }
                                                          });

    m_segmentedControl = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"已缓存", "缓存中"});
    m_segmentedControl->setFrame(
        {ui::scaleWidth(90), ui::Screen::height() * 53 / 960, ui::scaleWidth(140), ui::scaleWidth(22)});
    m_segmentedControl->setTintColor(ui::Color::white());
    m_segmentedControl->setSelectedSegmentIndex(0);
    m_segmentedControl->addTarget(this, weakAction(*this, &DWOfflineViewController::segmentedControlAction),
                                  ui::ControlEvent::ValueChanged);
    view()->addSubview(m_segmentedControl);

    buildTables();
    addTask();

    // A lesson alone in the queue starts at once.
    auto app = application();
    const auto queue = app ? app->downloadingItems() : nullptr;
    if (queue && queue->items()->size() == 1 &&
        queue->items()->front()->videoDownloadStatus() == kVideoDownloadWaiting) {
        const auto item = queue->items()->front();
        // Busy first: a start that ends at once (a refusal, a file already whole) frees the queue again.
        queue->setIsBusy(true);
        videoDownloadStartWithItem(item, cellShowing(*item));
    }
}

void DWOfflineViewController::viewWillAppear(bool) {
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    // Another offline screen may have moved records of the same lists while this one was covered (a
    // lesson of two recordings opens two at once, and the top one finishes what this one started): the
    // rows follow the lists again.
    followLists();
}

void DWOfflineViewController::followLists() {
    if (!m_downloadingTableView || !m_downloadFinishTableView) return;
    m_sortedItemsDict.follow(*m_downloadingItems->items());
    m_sortedItemsfinishDict.follow(*m_downloadFinishItems->items());
    m_downloadingTableView->reloadData();
    m_downloadFinishTableView->reloadData();
}

void DWOfflineViewController::viewWillDisappear(bool) {
    // The queue advances only while a freshly opened offline screen is on top.
    if (m_timer) m_timer->invalidate();
    core::NotificationCenter::defaultCenter().removeObserver(this, kLoadDownloadItemsNotification);
}

void DWOfflineViewController::buildTables() {
    const ui::Rect control = m_segmentedControl->frame();
    const double top = control.origin.y + control.size.height + 10;
    const ui::Rect frame{0, top, ui::Screen::width(), ui::Screen::height() - top};
    m_downloadingTableView = std::make_shared<DWTableView>(frame, ui::TableViewStyle::Plain);
    setUpTable(*m_downloadingTableView, false);
    m_downloadFinishTableView = std::make_shared<DWTableView>(frame, ui::TableViewStyle::Plain);
    setUpTable(*m_downloadFinishTableView, true);
    view()->addSubview(m_downloadingTableView);
    view()->addSubview(m_downloadFinishTableView);
    showSegment(0);
}

void DWOfflineViewController::setUpTable(DWTableView& table, bool finished) {
    table.setRowHeight(kRowHeight);
    const auto weak = weakSelf(*this);
    auto groups = [finished](DWOfflineViewController& self) -> const SortedItems& {
        return finished ? self.m_sortedItemsfinishDict : self.m_sortedItemsDict;
    };
    table.setNumberOfSectionsInTableView([weak, groups](DWTableView&) {
        auto self = weak.lock();
        return self ? groups(*self).sectionCount() : 0;
    });
    table.setTableViewNumberOfRowsInSection([weak, groups](DWTableView&, int section) {
        auto self = weak.lock();
        return self ? groups(*self).rowCount(section) : 0;
    });
    table.setHeightForHeaderInSection([](DWTableView&, int) { return ui::Screen::height() * 50 / 568; });
    table.setViewForHeaderInSection([weak, groups](DWTableView&, int section) -> std::shared_ptr<ui::View> {
        auto self = weak.lock();
        if (!self) return nullptr;
        const double height = ui::Screen::height() * 50 / 568;
        auto header = std::make_shared<ui::View>(ui::Rect{0, 0, 320, height});
        header->setBackgroundColor(ui::Color::rgb(244, 244, 244));
        auto label = std::make_shared<ui::Label>(ui::Rect{15, 0, ui::scaleWidth(290), height});
        label->setFont(ui::Font::system(17));
        label->setNumberOfLines(2);
        label->setText(groups(*self).sectionText(section));
        header->addSubview(label);
        return header;
    });
    table.setTableViewCanEditRowAtIndexPath([](DWTableView&, const ui::IndexPath&) { return true; });
    table.setTableViewCommitEditingStyleforRowAtIndexPath(
        [weak, finished](DWTableView& tableView, ui::CellEditingStyle style, const ui::IndexPath& indexPath) {
            if (auto self = weak.lock(); self && style == ui::CellEditingStyle::Delete)
                self->deleteRow(tableView, finished, indexPath);
        });
    table.setTableViewCellForRowAtIndexPath(
        [weak, finished](DWTableView& tableView,
                         const ui::IndexPath& indexPath) -> std::shared_ptr<ui::TableViewCell> {
            auto self = weak.lock();
            return self ? self->cellFor(tableView, finished, indexPath) : nullptr;
        });
    if (finished)
        table.setTableViewDidSelectRowAtIndexPath([weak](DWTableView&, const ui::IndexPath& indexPath) {
            auto self = weak.lock();
            if (!self) return;
            if (auto item = self->m_sortedItemsfinishDict.at(indexPath)) self->play(*item);
        });
    table.resetDelegate();
}

std::shared_ptr<DWOfflineTableViewCell> DWOfflineViewController::cellFor(DWTableView& table, bool finished,
                                                                         const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<DWOfflineTableViewCell>(
        table.dequeueReusableCellWithIdentifier(DWOfflineTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<DWOfflineTableViewCell>(DWOfflineTableViewCell::kReuseIdentifier, finished);
    cell->statusButton->setIndexPath(indexPath);
    cell->statusButton->setTag(indexPath.row);
    cell->statusButton->removeTarget(this);
    cell->statusButton->addTarget(
        this,
        finished ? weakAction(*this, &DWOfflineViewController::videoDownloadFinishStatusButtonAction)
                 : weakAction(*this, &DWOfflineViewController::videoDownloadingStatusButtonAction),
        ui::ControlEvent::TouchUpInside);
    const auto item = (finished ? m_sortedItemsfinishDict : m_sortedItemsDict).at(indexPath);
    if (!item) return cell;
    cell->setupCell(*item);
    // The running download updates whichever cell shows its record now.
    if (!finished && item->downloader()) setDownloaderBlocksWithItem(item, cell);
    return cell;
}

void DWOfflineViewController::showSegment(int index) {
    m_downloadFinishTableView->setHidden(index != 0);
    m_downloadingTableView->setHidden(index == 0);
}

void DWOfflineViewController::segmentedControlAction(ui::Control&) {
    showSegment(m_segmentedControl->selectedSegmentIndex());
}

// ---- The lists ----

void DWOfflineViewController::loadAPPDownloadItems() {
    // A list the application holds as nothing (after an account switch) shows as an empty one.
    auto app = application();
    m_downloadingItems =
        app && app->downloadingItems() ? app->downloadingItems() : std::make_shared<DWDownloadItems>();
    m_downloadFinishItems =
        app && app->downloadFinishItems() ? app->downloadFinishItems() : std::make_shared<DWDownloadItems>();
}

void DWOfflineViewController::loadDownloadItems() {
    loadAPPDownloadItems();
    m_sortedItemsDict = {};
    m_sortedItemsfinishDict = {};
    for (const auto& item : *m_downloadingItems->items())
        sortDownloadingItem(item);
    for (const auto& item : *m_downloadFinishItems->items())
        sortDownloadFinishItem(item);
}

bool DWOfflineViewController::applicationHoldsLists() const {
    auto app = application();
    return app && app->downloadingItems() == m_downloadingItems &&
           app->downloadFinishItems() == m_downloadFinishItems;
}

void DWOfflineViewController::writeLists(ChangedLists changed) const {
    if (applicationHoldsLists()) application()->writeDownloadLists(changed);
}

DWOfflineViewController::Queued DWOfflineViewController::queue(const Lesson& lesson,
                                                               DWDownloadItems& downloading,
                                                               const DWDownloadItems& finished,
                                                               std::shared_ptr<DWDownloadItem>* record) {
    auto matches = [&lesson](const std::shared_ptr<DWDownloadItem>& item) {
        return item && item->videoId() == lesson.videoId && item->definition() == lesson.definition;
    };
    const auto& done = *finished.items();
    if (const auto held = std::find_if(done.begin(), done.end(), matches); held != done.end()) {
        if (record) *record = *held;
        return Queued::Finished;
    }
    const auto& waiting = *downloading.items();
    if (const auto held = std::find_if(waiting.begin(), waiting.end(), matches); held != waiting.end()) {
        if (record) *record = *held;
        // Asked for again, a failed download is queued again.
        if ((*held)->videoDownloadStatus() != kVideoDownloadFailed) return Queued::Held;
        (*held)->setVideoDownloadStatus(kVideoDownloadWaiting);
        return Queued::Again;
    }
    auto item = std::make_shared<DWDownloadItem>();
    item->setTitleStr(lesson.titleStr);
    item->setVideoId(lesson.videoId);
    item->setSectionStr(lesson.bigTitleStr);
    item->setVideoDownloadStatus(kVideoDownloadWaiting);
    if (lesson.definition) item->setDefinition(lesson.definition);
    downloading.items()->push_back(item);
    if (record) *record = item;
    return Queued::Added;
}

void DWOfflineViewController::queueElsewhere(const Lesson& lesson) {
    auto app = application();
    if (!app) return;
    holdLists(*app, std::make_shared<DWDownloadItems>(), std::make_shared<DWDownloadItems>());
    std::shared_ptr<DWDownloadItem> item;
    const Queued queued = queue(lesson, *app->downloadingItems(), *app->downloadFinishItems(), &item);
    if (queued != Queued::Again && queued != Queued::Added) return;
    logLine("queueElsewhere", __LINE__, "queued " + item->description());
    app->writeDownloadLists(ChangedLists::Downloading);
    core::NotificationCenter::defaultCenter().post(kLoadDownloadItemsNotification, nullptr);
}

void DWOfflineViewController::addTask() {
    if (m_videoId.empty()) return;
    if (auto app = application(); app && holdLists(*app, m_downloadingItems, m_downloadFinishItems))
        loadAPPDownloadItems();
    std::shared_ptr<DWDownloadItem> item;
    const Queued queued = queue({m_videoId, m_titleStr, m_bigTitleStr, m_definition}, *m_downloadingItems,
                                *m_downloadFinishItems, &item);
    const int segment = queued == Queued::Finished ? 0 : 1;
    m_segmentedControl->setSelectedSegmentIndex(segment);
    showSegment(segment);
    if (queued == Queued::Finished || queued == Queued::Held) return;
    if (queued == Queued::Again) {
        updateCell(item, cellShowing(*item));
    } else {
        sortDownloadingItem(item);
        m_downloadingTableView->reloadData();
    }
    m_videoId.clear();
    m_definition.reset();
    writeLists(ChangedLists::Downloading);
}

// ---- The queue ----

void DWOfflineViewController::timerHandler() {
    auto app = application();
    const auto queue = app ? app->downloadingItems() : nullptr;
    if (!queue || queue->isBusy()) return;
    const auto& items = *m_downloadingItems->items();
    const auto next =
        std::find_if(items.begin(), items.end(), [](const auto& item) { return item && isQueued(*item); });
    if (next == items.end()) return;
    const auto item = *next;
    queue->setIsBusy(true);
    if (item->videoDownloadedSize() > 0)
        videoDownloadResumeWithItem(item, cellShowing(*item));
    else
        videoDownloadStartWithItem(item, cellShowing(*item));
}

void DWOfflineViewController::videoDownloadStartWithItem(
    const std::shared_ptr<DWDownloadItem>& item, const std::shared_ptr<DWOfflineTableViewCell>& cell) {
    if (auto app = application(); app && app->downloadingItems()) {
        const auto& items = *app->downloadingItems()->items();
        // A start is in progress (one with a transfer: a record left starting by another run holds nothing).
        if (std::any_of(items.begin(), items.end(), [](const auto& other) {
                return other && other->videoDownloadStatus() == kVideoDownloadStarting && isRunning(*other);
            }))
            return;
    }
    item->setVideoDownloadStatus(kVideoDownloadStarting);
    updateCell(item, cell);

    const std::string videoId = item->videoId().value_or("");
    const auto path = item->downloadFilePath(core::Sandbox::documents());
    std::string refusal;
    if (!path)
        refusal = "视频文件名无效: " + videoId + "-" + item->definition().value_or("");
    else if (m_downloadingItems->namesFile(*path, item.get()) ||
             m_downloadFinishItems->namesFile(*path, item.get()))
        refusal = "另一条下载记录已使用文件 " + *path;
    if (!refusal.empty()) {
        // Refused as a failed download is, touching no file.
        item->setDownloader(nullptr);
        return downloadFailed(item, refusal);
    }

    // The old downloader lets go of the file first.
    item->setDownloader(nullptr);
    // A file that already holds the whole lesson (its finish was never stored) is kept and finished.
    auto checks = DWDownloadItems::videoFileChecks(*m_downloadingItems, *m_downloadFinishItems);
    bool unreadable = false;
    if (item->takeWholeVideo(*path, core::FileSizes().of(*path), checks, &unreadable)) {
        checks.save();
        logLine("videoDownloadStartWithItem", __LINE__, "文件已完整，不再下载 " + item->description());
        return downloadFinished(item);
    }
    // One that cannot be looked at or read now may hold it all the same: it is not begun again over,
    // nor taken for a failed download, which a start never finishes. It waits paused for a look that can
    // tell: the student's next start of it, or the next start of the application.
    if (unreadable) {
        item->setVideoDownloadStatus(kVideoDownloadPaused);
        updateCell(item, cell);
        setApplicationBusy(false);
        logLine("videoDownloadStartWithItem", __LINE__, "文件无法读取，未重新下载，暂停: " + *path);
        return;
    }
    // Any other start begins from zero bytes. The row and the list's file say so at once, not at the
    // first progress step: the file stored holds the path from now on.
    core::removeFile(*path);
    item->setVideoPath(*path);
    item->takeDownloadedSize(0);
    storeDownloading(*item);
    auto downloader = std::make_shared<services::VideoDownloader>(AppConfig::kVideoUserId, videoId,
                                                                  AppConfig::kVideoApiKey, *path);
    item->setDownloader(downloader);
    item->setVideoDownloadStatus(kVideoDownloadDownloading);
    updateCell(item, cell);
    downloader->setTimeoutSeconds(kDownloadTimeout);
    setDownloaderBlocksWithItem(item, cell);
    if (!m_playUrl.empty())
        downloader->start(m_playUrl);
    else
        downloader->start();
}

void DWOfflineViewController::videoDownloadResumeWithItem(
    const std::shared_ptr<DWDownloadItem>& item, const std::shared_ptr<DWOfflineTableViewCell>& cell) {
    // After a restart no record has a downloader: it starts again from zero.
    if (!item->downloader()) return videoDownloadStartWithItem(item, cell);
    item->setVideoDownloadStatus(kVideoDownloadDownloading);
    updateCell(item, cell);
    setDownloaderBlocksWithItem(item, cell);
    item->downloader()->resume();
}

void DWOfflineViewController::videoDownloadPauseWithItem(
    const std::shared_ptr<DWDownloadItem>& item, const std::shared_ptr<DWOfflineTableViewCell>& cell) {
    if (!item->downloader()) return;
    item->downloader()->pause();
    // No progress step comes after a pause: the record takes the bytes the file holds now.
    item->takeDownloadedSize(sizeOnDisk(*item).value_or(item->videoDownloadedSize()));
    item->setVideoDownloadStatus(kVideoDownloadPaused);
    updateCell(item, cell);
    // The application keeps working on the screen's lists (it holds the same objects, unless an account
    // switch dropped them, and then they are not handed back).
    if (auto app = application(); app && applicationHoldsLists()) {
        app->setDownloadingItems(m_downloadingItems);
        app->setDownloadFinishItems(m_downloadFinishItems);
    }
}

void DWOfflineViewController::setDownloaderBlocksWithItem(const std::shared_ptr<DWDownloadItem>& item,
                                                          const std::shared_ptr<DWOfflineTableViewCell>&) {
    const auto downloader = item->downloader();
    if (!downloader) return;
    std::erase_if(m_attached, [](const auto& attached) { return attached.expired(); });
    if (std::any_of(m_attached.begin(), m_attached.end(),
                    [&](const auto& attached) { return attached.lock() == downloader; }))
        return;
    m_attached.push_back(downloader);
    const std::weak_ptr<DWDownloadItem> weakItem = item;
    const auto weak = weakSelf(*this);
    downloader->setProgressBlock([weak, weakItem](std::int64_t bytes) {
        const auto item = weakItem.lock();
        if (!item) return;
        const std::int64_t known = item->videoFileSize();
        item->setVideoFileSize(item->downloader() ? item->downloader()->remoteFileSize() : 0);
        item->takeDownloadedSize(bytes);
        if (item->videoFileSize() != known) storeDownloading(*item);
        postProgress(item->videoDownloadProgress());
        if (auto self = weak.lock())
            if (auto cell = self->cellShowing(*item)) cell->updateCellProgress(*item);
    });
    downloader->setFailBlock([weak, weakItem](const std::string& error) {
        const auto item = weakItem.lock();
        if (!item) return;
        if (auto self = weak.lock()) return self->downloadFailed(item, error);
        item->setVideoDownloadStatus(kVideoDownloadFailed);
        setApplicationBusy(false);
        logLine("setDownloaderBlocksWithItem", __LINE__, "ERROR download fail " + error);
        logLine("setDownloaderBlocksWithItem", __LINE__, "ERROR download fail " + item->description());
    });
    downloader->setFinishBlock([weak, weakItem] {
        const auto item = weakItem.lock();
        if (!item) return;
        if (auto self = weak.lock()) return self->downloadFinished(item);
        // The screen has gone; the download still ends in the application's lists.
        auto app = application();
        if (!app || !app->downloadingItems() || !app->downloadFinishItems()) return;
        if (item->downloader()) item->setVideoFileSize(item->downloader()->remoteFileSize());
        if (const auto why = notWhole(*item)) {
            item->setVideoDownloadStatus(kVideoDownloadFailed);
            app->downloadingItems()->setIsBusy(false);
            logLine("setDownloaderBlocksWithItem", __LINE__,
                    "ERROR download fail " + *why + " " + item->description());
            return;
        }
        item->setVideoDownloadStatus(kVideoDownloadFinished);
        moveToFinished(*app->downloadingItems(), *app->downloadFinishItems(), item);
        app->downloadingItems()->setIsBusy(false);
        app->writeDownloadLists();
    });
}

void DWOfflineViewController::downloadFailed(const std::shared_ptr<DWDownloadItem>& item,
                                             const std::string& error) {
    item->setVideoDownloadStatus(kVideoDownloadFailed);
    updateCell(item, cellShowing(*item));
    setApplicationBusy(false);
    logLine("setDownloaderBlocksWithItem", __LINE__, "ERROR download fail " + error);
    logLine("setDownloaderBlocksWithItem", __LINE__, "ERROR download fail " + item->description());
}

void DWOfflineViewController::downloadFinished(const std::shared_ptr<DWDownloadItem>& item) {
    if (item->downloader()) item->setVideoFileSize(item->downloader()->remoteFileSize());
    // A record enters the finished list only with its whole file on disk.
    if (const auto why = notWhole(*item)) return downloadFailed(item, *why);
    item->setVideoDownloadStatus(kVideoDownloadFinished);
    updateCell(item, cellShowing(*item));
    removeDownloadingItems(*item);
    addItems(item);
    moveToFinished(*m_downloadingItems, *m_downloadFinishItems, item);
    if (auto app = application(); app && applicationHoldsLists()) {
        app->downloadingItems()->setItems(m_downloadingItems->items());
        app->downloadFinishItems()->setItems(m_downloadFinishItems->items());
    }
    m_downloadingTableView->reloadData();
    m_downloadFinishTableView->reloadData();
    setApplicationBusy(false);
    writeLists(ChangedLists::Both);
}

// ---- Buttons, rows and deletion ----

void DWOfflineViewController::videoDownloadingStatusButtonAction(ui::Control& sender) {
    auto* button = dynamic_cast<DownloadBtn*>(&sender);
    const auto item = button ? m_sortedItemsDict.at(button->indexPath()) : nullptr;
    if (!item) return;
    const auto cell = cellShowing(*item);
    switch (item->videoDownloadStatus()) {
    case kVideoDownloadWaiting:
        // Paused at once, holding its downloader: it goes on from its bytes when it waits again.
        if (item->videoDownloadedSize() > 0)
            videoDownloadResumeWithItem(item, cell);
        else
            videoDownloadStartWithItem(item, cell);
        videoDownloadPauseWithItem(item, cell);
        updateCell(item, cell);
        break;
    case kVideoDownloadStarting:
    case kVideoDownloadDownloading:
        if (item->downloader()) {
            videoDownloadPauseWithItem(item, cell);
        } else {
            // Shown as downloading while nothing runs (an interrupted run): it is paused all the same.
            item->setVideoDownloadStatus(kVideoDownloadPaused);
            updateCell(item, cell);
        }
        setApplicationBusy(false);
        break;
    case kVideoDownloadPaused:
        videoDownloadPauseWithItem(item, cell);
        item->setVideoDownloadStatus(kVideoDownloadWaiting);
        updateCell(item, cell);
        break;
    case kVideoDownloadFinished:
        play(*item);
        break;
    case kVideoDownloadFailed:
        videoDownloadStartWithItem(item, cell);
        break;
    default:
        break;
    }
}

void DWOfflineViewController::videoDownloadFinishStatusButtonAction(ui::Control& sender) {
    auto* button = dynamic_cast<DownloadBtn*>(&sender);
    if (const auto item = button ? m_sortedItemsfinishDict.at(button->indexPath()) : nullptr) play(*item);
}

void DWOfflineViewController::play(const DWDownloadItem& item) {
    auto navigation = navigationController();
    if (!navigation) return;
    auto player = std::make_shared<DWCustomPlayerViewController>();
    player->setVideoLocalPath(item.videoPath().value_or(""));
    player->setTitleStr(item.titleStr().value_or(""));
    player->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(player, false);
}

void DWOfflineViewController::deleteRow(DWTableView& table, bool finished, const ui::IndexPath& indexPath) {
    const auto item = (finished ? m_sortedItemsfinishDict : m_sortedItemsDict).at(indexPath);
    if (!item) return;
    const auto& list = finished ? m_downloadFinishItems : m_downloadingItems;
    const auto& other = finished ? m_downloadingItems : m_downloadFinishItems;
    const auto index = list->indexOf(*item);
    if (!index) {
        // Another screen has moved the record meanwhile: this row stands for nothing to delete.
        logLine("tableViewCommitEditingStyleforRowAtIndexPath", __LINE__, "stale row " + item->description());
        return;
    }
    if (item->downloader()) item->downloader()->pause();
    if (!finished && (item->videoDownloadStatus() == kVideoDownloadDownloading || isRunning(*item)))
        setApplicationBusy(false);
    logLine("tableViewCommitEditingStyleforRowAtIndexPath", __LINE__, "delete " + item->description());
    (finished ? m_sortedItemsfinishDict : m_sortedItemsDict).remove(*item);
    // After an account switch the application's lists are another student's: their files stay too.
    auto app = application();
    list->removeObjectAtIndex(*index, {other.get(), app ? app->downloadingItems().get() : nullptr,
                                       app ? app->downloadFinishItems().get() : nullptr});
    table.reloadData();
    writeLists(finished ? ChangedLists::Finished : ChangedLists::Downloading);
}

std::shared_ptr<DWOfflineTableViewCell>
DWOfflineViewController::cellShowing(const DWDownloadItem& item) const {
    if (!m_downloadingTableView) return nullptr;
    const auto indexPath = m_sortedItemsDict.indexPathOf(item);
    if (!indexPath) return nullptr;
    return std::dynamic_pointer_cast<DWOfflineTableViewCell>(
        m_downloadingTableView->cellForRowAtIndexPath(*indexPath));
}

void DWOfflineViewController::updateCell(const std::shared_ptr<DWDownloadItem>& item,
                                         const std::shared_ptr<DWOfflineTableViewCell>& cell) {
    // Only a cell that still shows this record: a reused cell shows another one.
    const auto shown = cellShowing(*item);
    if (shown && (!cell || shown == cell)) shown->setupCell(*item);
}
