#pragma once

#include "client/Video/DWDownloadItem.h"
#include "platform/services/VideoFileChecks.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Which of the application's two download lists changed, and so is to be written.
enum class ChangedLists { Downloading, Finished, Both };

// A list of download records and its file in Documents: a keyed archive whose root is an array of the
// records' dictionaries, last record first. The application keeps two: unfinished downloads in
// "downloadingItems.plist" and finished ones in "downloadFinishItems.plist".
class DWDownloadItems {
public:
    using ItemArray = std::vector<std::shared_ptr<DWDownloadItem>>;

    static constexpr const char* kDownloadingFileName = "downloadingItems.plist";
    static constexpr const char* kFinishedFileName = "downloadFinishItems.plist";
    // In Library: how the video files looked when they were last found whole (services::VideoFileChecks).
    static constexpr const char* kVideoChecksFileName = "videoFileChecks.plist";

    DWDownloadItems() = default;
    // The list stored in Documents/fileName. A missing file gives an empty list; a damaged one gives an
    // empty list too and is moved aside (see readFromPlistFile). One that could not be read (a read
    // error, or a path that could not even be looked at) gives an empty list and stays as it is: this
    // list never writes over it
    // (writeToPlistFile fails), and the next start reads it again.
    explicit DWDownloadItems(const std::string& fileName);

    // The archive's array of record dictionaries, as stored; missing when the file is absent or cannot
    // be read. A damaged file is renamed to "<name>.corrupt" so that the next write cannot destroy it;
    // a file whose read failed is left where it is.
    static core::Value readFromPlistFile(const std::string& fileName);
    // Stores the list atomically in Documents/fileName, replacing the file. Answers whether it did; on
    // failure the file keeps its former content. A list read from a file that could not be read stores
    // nothing.
    bool writeToPlistFile(const std::string& fileName) const;

    // Writes the lists that changed to their files, the finished list first: a lesson that finishes is
    // stored as finished before it is stored as gone from the downloading list, so that a process ended
    // between the two writes finds it in both, never in neither (dropFinished mends that on reading).
    // The downloading list is written only after the finished list was: while the finished file cannot
    // be written (a full disk), the downloading file keeps the lessons that finished meanwhile. A list
    // whose write failed is written again by the next call, whatever changed then. While the finished
    // file is one the start could not read, which is never written over, the downloading file is written
    // all the same and carries the finished lessons of the run after its own, for the next start to
    // finish.
    static void writeLists(const DWDownloadItems* downloading, const DWDownloadItems* finished,
                           ChangedLists changed);
    // Mends the two lists just read from their files at a start, after a run that ended mid-way or files
    // that changed since: drops the downloading copies of finished lessons (dropFinished), moves a lesson
    // whose file is whole to the finished list (its finish was not stored), puts the downloading states
    // in order as every activation does (normaliseOnActivation), then moves a finished lesson whose file
    // cannot play to the downloading list as failed (failUnplayable), writes what changed, and removes
    // the video files that neither list names (removeUnlistedVideoFiles).
    static void mendAfterReading(DWDownloadItems& downloading, DWDownloadItems& finished);
    // The player could not play the file at path, which a finished lesson names. Its kept check is
    // dropped and the lessons naming it are checked as a start checks them (failUnplayable): a file
    // read and found wrong moves its lesson to the downloading list as failed, to download again, and
    // the lists are written; a file that could not be read, or that is whole (the player failed for
    // another reason, a proxy that cannot start), leaves its lesson as it is. Answers whether a lesson
    // moved.
    static bool failRefusedFile(DWDownloadItems& downloading, DWDownloadItems& finished,
                                const std::string& path);
    // The checks of the video files, kept in Library (kVideoChecksFileName), for the files of the two
    // lists; left as they are, unread, while a list is one its file could not give whole.
    static services::VideoFileChecks videoFileChecks(const DWDownloadItems& downloading,
                                                     const DWDownloadItems& finished);
    // A fault point for tests and process scenarios: runs after the first of the two writes of a
    // writeLists that writes both, or of a start's move of unplayable lessons (mendAfterReading),
    // before the second. Nothing by default.
    static void setBetweenWritesHook(std::function<void()> hook);

    // Drops the records of this (downloading) list that the finished list holds complete: the same video
    // id and definition, its file on disk as long as its file size. The file stays (the finished record
    // names it). Answers whether any was dropped.
    bool dropFinished(const DWDownloadItems& finished);
    // Moves the records of this (downloading) list whose file holds their whole video, as a download
    // checks it before finishing (DWDownloadItem::takeWholeVideo), to the front of the finished list, as
    // finished: their finish was not stored. A record without a path is looked for in the file of its
    // video id; a failed one is never moved. Answers whether any moved.
    bool finishWhole(DWDownloadItems& finished, services::VideoFileChecks& checks);
    // Moves the records of this (finished) list whose file is not their whole video, as a download checks
    // it before finishing (gone, empty, short, a damaged header, another video, bytes that do not match
    // the digest), to the end of the downloading list as failed: a lesson shown under 已缓存 must play,
    // and one that cannot is shown failed and downloaded again with its button. The file stays until
    // then (the record still names it). A lesson the downloading list holds already is only dropped
    // from this list. A file that could not be read (a read error) is not found wrong: its lesson stays.
    // With onlyFile, only the records naming that file are checked. Answers whether any moved.
    bool failUnplayable(DWDownloadItems& downloading, services::VideoFileChecks& checks,
                        const std::string* onlyFile = nullptr);

    // Deletes the record's video file, then the record. The file is the one its videoPath names or, while
    // it names none yet, the one a download of it writes (downloadFilePath): a process may have ended
    // after the download made the file and before the list was written. The file goes only when it is a
    // ".pcm" directly in Documents that no other record of this list, nor of the others, names (a failure
    // is ignored).
    void removeObjectAtIndex(std::size_t index, std::initializer_list<const DWDownloadItems*> others = {});
    // Stops the transfers of the lists' records and deletes their video files, as removing each record
    // would (a record without a path, its video id's file), except files that a list of keep names: what
    // an account switch does to the previous student's downloads. The records stay.
    static void removeVideoFiles(std::initializer_list<const DWDownloadItems*> lists,
                                 std::initializer_list<const DWDownloadItems*> keep = {});
    // Deletes the files in Documents that downloads make (a hosted-video id of 32 hexadecimal digits,
    // maybe a hyphen and a definition, and ".pcm") and that no record of the lists names by its videoPath
    // or its video id: what a process ended in an account switch or in a deletion leaves behind. Nothing
    // else in Documents is touched, and nothing at all while a list could not be read or a damaged one is
    // kept aside: the videos it names may still be recovered with it.
    static void removeUnlistedVideoFiles(std::initializer_list<const DWDownloadItems*> lists);
    // Whether a record other than except names the file at path.
    bool namesFile(const std::string& path, const DWDownloadItem* except = nullptr) const;
    // The record's position in the list, or nothing when the list does not hold it.
    std::optional<std::size_t> indexOf(const DWDownloadItem& item) const;

    // The states a person finds after the application comes back: the first record swaps waiting and
    // paused and keeps downloading, every later record waits, and the busy flag stays set only while a
    // transfer runs: a failed record never holds the queue, so a lesson queued after it starts. A
    // record whose transfer runs (it holds a downloader and is starting or downloading) is left as it is.
    void normaliseOnActivation();

    // The records in list order. The array is shared: whoever hands an array over with setItems keeps
    // working on the same array as the list.
    const std::shared_ptr<ItemArray>& items() const { return m_items; }
    void setItems(std::shared_ptr<ItemArray> items);

    bool isBusy() const { return m_isBusy; }
    void setIsBusy(bool busy) { m_isBusy = busy; }

private:
    enum class FileRead { Absent, Read, Damaged, Unreadable };
    // writeToPlistFile, the records of carried stored after the list's own.
    bool writeRecords(const std::string& fileName, const DWDownloadItems* carried) const;
    // failUnplayable, then the two writes of its move, the downloading list first.
    static bool moveUnplayable(DWDownloadItems& downloading, DWDownloadItems& finished,
                               services::VideoFileChecks& checks, const std::string* onlyFile = nullptr);
    // The record dictionaries of Documents/fileName handed to each in the file's order, as they are read.
    // A damaged file is moved aside like readFromPlistFile does, one whose read failed is left as it is,
    // and in either case what each was given is to be dropped.
    static FileRead readEach(const std::string& fileName, const std::function<void(core::Value&&)>& each);
    // Deletes the file at path when it is a ".pcm" directly in Documents (the only video files), and
    // only then.
    static void removeVideoFile(const std::string& path);
    // Deletes the record's file (DWDownloadItem::videoFile) as removeVideoFile does, unless a record of a
    // keep list other than this one names it.
    static void removeFileOf(const DWDownloadItem& item, std::span<const DWDownloadItems* const> keep);
    static std::function<void()>& betweenWritesHook();

    std::shared_ptr<ItemArray> m_items = std::make_shared<ItemArray>();
    bool m_isBusy = false;
    // Read from a file that was there but was damaged or could not be read: the list may lack records
    // it held.
    bool m_readDamaged = false;
    // Its file could not be read (a read error): it is never written over from this list.
    bool m_fileUnread = false;
    // writeLists could not bring the list's file up to date.
    mutable bool m_fileBehind = false;
};
