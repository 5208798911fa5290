#pragma once

#include "client/App/TitleBar.h"
#include "client/Video/DWDownloadItems.h"
#include "client/Video/DWTableView.h"
#include "platform/core/Timer.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DWOfflineTableViewCell;

namespace services {
class VideoDownloader;
}

namespace ui {
class Control;
}

// The offline cache: the lessons downloaded ("已缓存") and those still downloading ("缓存中"), each list
// grouped by class and course. A finished lesson plays from its row; a downloading one is paused,
// resumed, restarted or deleted with its button and by a swipe. The screen also runs the queue, which
// downloads one lesson at a time: a tick a second, from the screen's creation until it first leaves
// the top. The lists are the application delegate's two lists, the very objects it holds, and every
// change of them that a person would miss after a crash (an addition, a finish, a deletion) is written
// to their files at once.
//
// Opened plain, it only shows the lists; opened by the lesson list with a lesson (video id, title and
// section), it queues that lesson as it loads, and starts it at once when nothing else is queued.
class DWOfflineViewController : public ui::ViewController {
public:
    // Records grouped by their section text; sections keep the order in which their texts first came,
    // rows the order in which their records were added.
    class SortedItems {
    public:
        void add(const std::shared_ptr<DWDownloadItem>& item);
        // Drops the record (by identity); a section left empty goes.
        void remove(const DWDownloadItem& item);
        // Follows a list that changed behind the grouping's back: drops the records it no longer holds
        // and adds, in list order, those it holds that no row shows; the other rows keep their order.
        void follow(const DWDownloadItems::ItemArray& items);
        int sectionCount() const { return static_cast<int>(m_sections.size()); }
        int rowCount(int section) const;
        // The record of a row, or nothing for a row that does not exist.
        std::shared_ptr<DWDownloadItem> at(const ui::IndexPath& indexPath) const;
        std::optional<ui::IndexPath> indexPathOf(const DWDownloadItem& item) const;
        // The section text shown above a section: its first record's.
        std::string sectionText(int section) const;

    private:
        std::vector<std::pair<std::string, DWDownloadItems::ItemArray>> m_sections;
    };

    // A lesson handed over to be downloaded: what the lesson list sets on the screen it opens.
    struct Lesson {
        std::string videoId;
        std::string titleStr;
        std::string bigTitleStr;
        std::optional<std::string> definition;
    };
    // What queueing a lesson found in the lists.
    enum class Queued {
        Finished, // downloaded already: nothing added
        Held,     // waiting, downloading or paused already: nothing added
        Again,    // its download had failed: it waits again
        Added,    // a new record waits at the end of the downloading list
    };

    // Posted when the application's lists changed behind the open offline screen: it takes them and
    // shows their records.
    static constexpr const char* kLoadDownloadItemsNotification = "loadDownloadItems";
    static constexpr const char* kCircleProgressNotification = "DWdownload_circleProgress";
    static constexpr double kTimerInterval = 1.0;
    static constexpr double kDownloadTimeout = 20.0;

    DWOfflineViewController();
    ~DWOfflineViewController() override;
    std::string className() const override { return "DWOfflineViewController"; }

    // What the lesson list hands over: the lesson to queue. Cleared once its record is added.
    const std::string& videoId() const { return m_videoId; }
    void setVideoId(std::string id) { m_videoId = std::move(id); }
    const std::string& titleStr() const { return m_titleStr; }
    void setTitleStr(std::string text) { m_titleStr = std::move(text); }
    // "class-course": the section of the new record.
    const std::string& bigTitleStr() const { return m_bigTitleStr; }
    void setBigTitleStr(std::string text) { m_bigTitleStr = std::move(text); }
    // A quality label of the hosted video (nobody sets one today); part of the file name and the title.
    const std::optional<std::string>& definition() const { return m_definition; }
    void setDefinition(std::optional<std::string> text) { m_definition = std::move(text); }
    // When set, downloads start on this address instead of the video id's.
    const std::string& playUrl() const { return m_playUrl; }
    void setPlayUrl(std::string url) { m_playUrl = std::move(url); }

    const std::shared_ptr<DWDownloadItems>& downloadingItems() const { return m_downloadingItems; }
    const std::shared_ptr<DWDownloadItems>& downloadFinishItems() const { return m_downloadFinishItems; }
    const SortedItems& sortedItemsDict() const { return m_sortedItemsDict; }
    const SortedItems& sortedItemsfinishDict() const { return m_sortedItemsfinishDict; }
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return m_segmentedControl; }
    const std::shared_ptr<DWTableView>& downloadFinishTableView() const { return m_downloadFinishTableView; }
    const std::shared_ptr<DWTableView>& downloadingTableView() const { return m_downloadingTableView; }
    const std::shared_ptr<core::Timer>& timer() const { return m_timer; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Queues the opener's lesson, or shows the list that already holds it.
    void addTask();
    // Queues a lesson in the two lists (a record matches by video id and definition); the record found
    // or added goes to record.
    static Queued queue(const Lesson& lesson, DWDownloadItems& downloading, const DWDownloadItems& finished,
                        std::shared_ptr<DWDownloadItem>* record = nullptr);
    // Queues a lesson in the application's lists without opening this screen: for a lesson handed over
    // once the student has left the lesson list. It is stored at once, shown by an offline screen open
    // on top, and downloaded by the queue of the next offline screen opened.
    static void queueElsewhere(const Lesson& lesson);
    // Takes the application's two lists and groups them afresh / only takes them.
    void loadDownloadItems();
    void loadAPPDownloadItems();

    void videoDownloadStartWithItem(const std::shared_ptr<DWDownloadItem>& item,
                                    const std::shared_ptr<DWOfflineTableViewCell>& cell);
    void videoDownloadResumeWithItem(const std::shared_ptr<DWDownloadItem>& item,
                                     const std::shared_ptr<DWOfflineTableViewCell>& cell);
    void videoDownloadPauseWithItem(const std::shared_ptr<DWDownloadItem>& item,
                                    const std::shared_ptr<DWOfflineTableViewCell>& cell);
    // Attaches the record's downloader callbacks. They hold nothing alive: each finds the record, the
    // screen and the cell that shows the record when it arrives, and a download that outlives the
    // screen still finishes into the application's lists.
    void setDownloaderBlocksWithItem(const std::shared_ptr<DWDownloadItem>& item,
                                     const std::shared_ptr<DWOfflineTableViewCell>& cell);

    // The queue tick.
    void timerHandler();
    void videoDownloadingStatusButtonAction(ui::Control& sender);
    void videoDownloadFinishStatusButtonAction(ui::Control& sender);
    void segmentedControlAction(ui::Control& sender);

    // The groupings: add to the downloading / the finished map, remove from them.
    void sortDownloadingItem(const std::shared_ptr<DWDownloadItem>& item) { m_sortedItemsDict.add(item); }
    void sortDownloadFinishItem(const std::shared_ptr<DWDownloadItem>& item) {
        m_sortedItemsfinishDict.add(item);
    }
    void addItems(const std::shared_ptr<DWDownloadItem>& item) { m_sortedItemsfinishDict.add(item); }
    void removeDownloadingItems(const DWDownloadItem& item) { m_sortedItemsDict.remove(item); }
    void removeDownloadFinishItems(const DWDownloadItem& item) { m_sortedItemsfinishDict.remove(item); }

private:
    void buildTables();
    void setUpTable(DWTableView& table, bool finished);
    std::shared_ptr<DWOfflineTableViewCell> cellFor(DWTableView& table, bool finished,
                                                    const ui::IndexPath& indexPath);
    void deleteRow(DWTableView& table, bool finished, const ui::IndexPath& indexPath);
    void showSegment(int index);
    // The cell of the downloading table that shows the record now, if any.
    std::shared_ptr<DWOfflineTableViewCell> cellShowing(const DWDownloadItem& item) const;
    void updateCell(const std::shared_ptr<DWDownloadItem>& item,
                    const std::shared_ptr<DWOfflineTableViewCell>& cell);
    // The downloader's finish and failure, as far as this screen shows them.
    void downloadFinished(const std::shared_ptr<DWDownloadItem>& item);
    void downloadFailed(const std::shared_ptr<DWDownloadItem>& item, const std::string& error);
    void play(const DWDownloadItem& item);
    // Whether the application holds this screen's list objects: only then do hand-backs and writes reach
    // it (after an account switch it holds other lists, or none).
    bool applicationHoldsLists() const;
    void writeLists(ChangedLists changed) const;
    // The rows follow the lists again, after another screen or the queue changed them behind them.
    void followLists();

    std::string m_videoId;
    std::string m_titleStr;
    std::string m_bigTitleStr;
    std::optional<std::string> m_definition;
    std::string m_playUrl;

    std::shared_ptr<DWDownloadItems> m_downloadingItems = std::make_shared<DWDownloadItems>();
    std::shared_ptr<DWDownloadItems> m_downloadFinishItems = std::make_shared<DWDownloadItems>();
    SortedItems m_sortedItemsDict;
    SortedItems m_sortedItemsfinishDict;
    TitleBar m_bar;
    std::shared_ptr<ui::SegmentedControl> m_segmentedControl;
    std::shared_ptr<DWTableView> m_downloadFinishTableView;
    std::shared_ptr<DWTableView> m_downloadingTableView;
    std::shared_ptr<core::Timer> m_timer;
    // The downloaders whose callbacks this screen has attached: a cell shown again does not attach them
    // anew (a layout can happen inside a callback, which must not replace itself).
    std::vector<std::weak_ptr<services::VideoDownloader>> m_attached;
};
