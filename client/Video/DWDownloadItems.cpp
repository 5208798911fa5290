#include "client/Video/DWDownloadItems.h"

#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/services/VideoDownloader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The name of a file a download makes: a hosted-video id (32 hexadecimal digits), maybe a hyphen and a
// definition, and ".pcm".
bool isDownloadFileName(std::string_view name) {
    constexpr std::size_t kIdLength = 32;
    if (!name.ends_with(".pcm") || !core::isSafeFileName(name)) return false;
    const std::string_view stem = name.substr(0, name.size() - 4);
    if (stem.size() < kIdLength || (stem.size() > kIdLength && stem[kIdLength] != '-')) return false;
    return std::all_of(stem.begin(), stem.begin() + kIdLength,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// Whether two paths name the same file, written alike or not.
bool sameFile(const std::string& one, const std::string& other) {
    return one == other ||
           std::filesystem::path(one).lexically_normal() == std::filesystem::path(other).lexically_normal();
}

} // namespace

DWDownloadItems::DWDownloadItems(const std::string& fileName) {
    const std::string documents = core::Sandbox::documents();
    // The folder is listed for the first record: a missing or empty list lists nothing.
    std::optional<core::FileSizes> sizes;
    // Each record is made as its dictionary is read; the dictionaries themselves are kept only for a log
    // that is on.
    core::Value stored = core::Value::array();
    const FileRead file = readEach(fileName, [&](core::Value&& dictionary) {
        if (!dictionary.isObject()) {
            core::log("下载列表中的条目不是字典，已跳过: " + dictionary.text());
            return;
        }
        if (!sizes) sizes.emplace(documents);
        m_items->push_back(std::make_shared<DWDownloadItem>(dictionary, *sizes, documents));
        if (core::logIsOn()) stored.append(std::move(dictionary));
    });
    m_readDamaged = file == FileRead::Damaged || file == FileRead::Unreadable;
    m_fileUnread = file == FileRead::Unreadable;
    const bool read = file == FileRead::Read;
    // The file holds the list last record first.
    if (read)
        std::reverse(m_items->begin(), m_items->end());
    else
        m_items->clear();
    // The description of a long list runs to megabytes: it is built only for a log that is on, and moved
    // into the lines, never copied.
    if (!core::logIsOn()) return;
    const std::string path = core::Sandbox::documentPath(fileName).value_or(fileName);
    std::string description = read ? stored.text() : core::Value().text();
    std::vector<std::string> args{"readFromPlistFile", std::to_string(__LINE__), path,
                                  std::to_string(stored.size())};
    if (read) {
        args.push_back(std::move(description));
        core::log(core::format("%s():%d %@ count %ld: %@", args));
        description = std::move(args.back());
    }
    args = {"initWithPath", std::to_string(__LINE__), path, std::to_string(m_items->size())};
    args.push_back(std::move(description));
    core::log(core::format("%s():%d load: %@ count %ld items: %@", args));
}

core::Value DWDownloadItems::readFromPlistFile(const std::string& fileName) {
    core::Value stored = core::Value::array();
    if (readEach(fileName, [&stored](core::Value&& dictionary) { stored.append(std::move(dictionary)); }) !=
        FileRead::Read)
        return core::Value();
    if (core::logIsOn()) {
        std::vector<std::string> args{"readFromPlistFile", std::to_string(__LINE__),
                                      core::Sandbox::documentPath(fileName).value_or(fileName),
                                      std::to_string(stored.size())};
        args.push_back(stored.text());
        core::log(core::format("%s():%d %@ count %ld: %@", args));
    }
    return stored;
}

DWDownloadItems::FileRead DWDownloadItems::readEach(const std::string& fileName,
                                                    const std::function<void(core::Value&&)>& each) {
    auto path = core::Sandbox::documentPath(fileName);
    if (!path) {
        core::log("下载列表文件名无效: " + fileName);
        return FileRead::Absent;
    }
    // Only a file the system says is not there is an empty list. One that cannot be looked at, like one
    // that cannot be read, says nothing of the bytes: it stays where it is, as it is, for the next start.
    const core::PathStatus there = core::pathStatus(*path);
    if (there.isNothing()) return FileRead::Absent;
    bool unreadable = there.isUnknown();
    if (!unreadable && core::KeyedArchive::unarchiveListFile(*path, each, &unreadable)) return FileRead::Read;
    if (unreadable) {
        core::log("下载列表文件无法读取，本次运行不移动也不改写它: " + *path);
        return FileRead::Unreadable;
    }
    auto aside = core::keepAside(*path);
    core::log("下载列表文件已损坏，已另存为 " + aside.value_or(std::string("(null)")));
    return FileRead::Damaged;
}

bool DWDownloadItems::writeToPlistFile(const std::string& fileName) const {
    return writeRecords(fileName, nullptr);
}

bool DWDownloadItems::writeRecords(const std::string& fileName, const DWDownloadItems* carried) const {
    auto path = core::Sandbox::documentPath(fileName);
    if (!path) {
        core::log("下载列表文件名无效: " + fileName);
        return false;
    }
    // Written now, the file would lose the records it holds that could not be read.
    if (m_fileUnread) {
        core::log("下载列表文件未能读出，本次运行不改写: " + *path);
        return false;
    }
    // Last record first, as the file keeps the list; the carried records follow the list's own, the first
    // of them last, so that the next start, finishing them one after the other, puts them back in order.
    std::vector<const DWDownloadItem*> records;
    records.reserve(m_items->size() + (carried ? carried->m_items->size() : 0));
    if (carried)
        for (const auto& item : *carried->m_items)
            if (item) records.push_back(item.get());
    const std::size_t carriedCount = records.size();
    for (auto item = m_items->rbegin(); item != m_items->rend(); ++item)
        if (*item) records.push_back(item->get());
    // A carried record is stored waiting: the next start finishes it when its file is whole, and it is
    // downloaded again when not.
    const auto dictionaryOf = [&records, carriedCount](std::size_t i) {
        auto dictionary = records[i]->getItemDictionary();
        if (i < carriedCount)
            dictionary.set("videoDownloadStatus", static_cast<long long>(kVideoDownloadWaiting));
        return dictionary;
    };
    // "%s():%d write %ld %@ to %@", with the array's description written straight into the line.
    if (core::logIsOn()) {
        core::Value array = core::Value::array();
        array.mutableItems().reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            array.append(dictionaryOf(i));
        std::string line = core::format("%s():%d write %ld ", {"writeToPlistFile", std::to_string(__LINE__),
                                                               std::to_string(records.size())});
        array.appendText(line);
        line += " to " + *path;
        core::log(std::move(line));
    }
    // An empty list lost in a power cut reads as the same empty list, unless it replaced a longer one.
    const auto durability =
        records.empty() ? core::Durability::FlushedWhenReplacing : core::Durability::Flushed;
    // Each record's dictionary is made as its turn comes and let go after it: the list is not held a
    // second time as a tree of values.
    bool written = core::KeyedArchive::archiveListToFile(records.size(), dictionaryOf, *path, durability);
    if (!written) core::log("下载列表写入失败: " + *path);
    return written;
}

void DWDownloadItems::writeLists(const DWDownloadItems* downloading, const DWDownloadItems* finished,
                                 ChangedLists changed) {
    const bool writeFinished = finished && (changed != ChangedLists::Downloading || finished->m_fileBehind);
    const bool writeDownloading =
        downloading && (changed != ChangedLists::Finished || downloading->m_fileBehind);
    if (writeFinished) {
        finished->m_fileBehind = !finished->writeToPlistFile(kFinishedFileName);
        if (finished->m_fileBehind && downloading && finished->m_fileUnread) {
            // Its file, which could not be read, stays as it is for the whole run: the lessons that
            // finish in this run wait in the downloading file, as a finish not yet stored does, and the
            // next start finishes them (finishWhole) beside those the finished file holds.
            downloading->m_fileBehind = !downloading->writeRecords(kDownloadingFileName, finished);
            return;
        }
        if (finished->m_fileBehind) {
            // Written now, the downloading file would lose the lessons that finished since the finished
            // file was last written: it keeps them, with their files, until that write succeeds.
            if (downloading) {
                downloading->m_fileBehind = true;
                core::log("已缓存列表未能写入，下载列表暂不写入，留待下次");
            }
            return;
        }
    }
    if (writeFinished && writeDownloading) {
        // A copy: the hook may take itself away.
        if (const auto hook = betweenWritesHook()) hook();
    }
    if (writeDownloading) downloading->m_fileBehind = !downloading->writeToPlistFile(kDownloadingFileName);
}

void DWDownloadItems::mendAfterReading(DWDownloadItems& downloading, DWDownloadItems& finished) {
    auto checks = videoFileChecks(downloading, finished);
    const bool dropped = downloading.dropFinished(finished);
    const bool moved = downloading.finishWhole(finished, checks);
    if (moved)
        writeLists(&downloading, &finished, ChangedLists::Both);
    else if (dropped)
        writeLists(&downloading, &finished, ChangedLists::Downloading);
    downloading.normaliseOnActivation();
    // After the states are put in order, which would queue a record behind the first one again: a
    // finished lesson found unplayable shows failed until the student asks for it again.
    moveUnplayable(downloading, finished, checks);
    // Every file a list names was asked about: the checks of the others are of files gone.
    checks.forgetOthers();
    checks.save();
    removeUnlistedVideoFiles({&downloading, &finished});
}

bool DWDownloadItems::moveUnplayable(DWDownloadItems& downloading, DWDownloadItems& finished,
                                     services::VideoFileChecks& checks, const std::string* onlyFile) {
    if (!finished.failUnplayable(downloading, checks, onlyFile)) return false;
    // The lesson goes the other way from a finish, so the downloading list is written first: a run
    // ended between the two writes leaves it in both lists, which the next start mends (dropFinished,
    // then this again), never in neither, where its file would go with its row.
    writeLists(&downloading, &finished, ChangedLists::Downloading);
    if (!downloading.m_fileBehind) {
        if (const auto hook = betweenWritesHook()) hook();
        writeLists(&downloading, &finished, ChangedLists::Finished);
    }
    return true;
}

bool DWDownloadItems::failRefusedFile(DWDownloadItems& downloading, DWDownloadItems& finished,
                                      const std::string& path) {
    if (!finished.namesFile(path)) return false;
    auto checks = videoFileChecks(downloading, finished);
    // What was kept of the file says it was whole: the player has just read otherwise, so it is read
    // through again, under the name the check of its lesson asks by. It is forgotten in the store before
    // the lists are written: a run ended between their writes finds the lesson in both lists, and the
    // next start reads the file through again instead of keeping it under 已缓存 by its old check.
    const std::string documents = core::Sandbox::documents();
    for (const auto& item : *finished.m_items)
        if (item && item->videoPath() && sameFile(*item->videoPath(), path))
            if (const auto file = item->videoFile(documents)) checks.forget(*file);
    checks.save();
    // Only that lesson: the player says nothing of the other files, each of which may take seconds to
    // read through.
    const bool moved = moveUnplayable(downloading, finished, checks, &path);
    checks.save();
    return moved;
}

services::VideoFileChecks DWDownloadItems::videoFileChecks(const DWDownloadItems& downloading,
                                                           const DWDownloadItems& finished) {
    // The store speaks of one file per record at most, and of records a list could not read too.
    const bool listsRead = !downloading.m_readDamaged && !finished.m_readDamaged;
    return services::VideoFileChecks(
        core::Sandbox::libraryPath(kVideoChecksFileName).value_or(""),
        listsRead ? std::optional<std::size_t>(downloading.items()->size() + finished.items()->size())
                  : std::nullopt);
}

std::function<void()>& DWDownloadItems::betweenWritesHook() {
    static std::function<void()> hook;
    return hook;
}

void DWDownloadItems::setBetweenWritesHook(std::function<void()> hook) {
    betweenWritesHook() = std::move(hook);
}

bool DWDownloadItems::dropFinished(const DWDownloadItems& finished) {
    // Both lists may hold thousands of records: one pass over each, nothing made per finished record.
    std::unordered_multimap<std::string_view, const DWDownloadItem*> byVideoId;
    for (const auto& item : *m_items)
        if (item && item->videoId()) byVideoId.emplace(*item->videoId(), item.get());
    if (byVideoId.empty()) return false;
    std::unordered_set<const DWDownloadItem*> stale;
    std::optional<core::FileSizes> sizes;
    for (const auto& done : *finished.m_items) {
        if (!done || !done->videoId() || !done->videoPath() || done->videoFileSize() <= 0) continue;
        const auto [first, last] = byVideoId.equal_range(*done->videoId());
        for (auto same = first; same != last; ++same) {
            if (same->second->definition() != done->definition()) continue;
            if (!sizes) sizes.emplace(core::Sandbox::documents());
            // A file that cannot be looked at proves nothing: the record stays until a start can tell.
            if (sizes->of(*done->videoPath()) == done->videoFileSize()) stale.insert(same->second);
        }
    }
    std::erase_if(*m_items, [&](const auto& item) {
        if (!stale.contains(item.get())) return false;
        core::log("下载记录已在已缓存列表中，从下载列表去掉: " + item->description());
        return true;
    });
    return !stale.empty();
}

bool DWDownloadItems::finishWhole(DWDownloadItems& finished, services::VideoFileChecks& checks) {
    const std::string documents = core::Sandbox::documents();
    std::optional<core::FileSizes> sizes;
    ItemArray whole;
    std::erase_if(*m_items, [&](const auto& item) {
        // A failed download stays failed, whatever its file holds: the student starts it again.
        if (!item || item->videoDownloadStatus() == kVideoDownloadFailed) return false;
        const auto file = item->videoFile(documents);
        if (!file) return false;
        if (!sizes) sizes.emplace(documents);
        if (!item->takeWholeVideo(*file, sizes->of(*file), checks)) return false;
        core::log("下载记录的文件已完整，移入已缓存列表: " + item->description());
        whole.push_back(item);
        return true;
    });
    // Each goes to the front, as a finish puts it: the last one moved comes first.
    for (const auto& item : whole) {
        item->setVideoDownloadStatus(kVideoDownloadFinished);
        finished.m_items->insert(finished.m_items->begin(), item);
    }
    return !whole.empty();
}

bool DWDownloadItems::failUnplayable(DWDownloadItems& downloading, services::VideoFileChecks& checks,
                                     const std::string* onlyFile) {
    const std::string documents = core::Sandbox::documents();
    std::optional<core::FileSizes> sizes;
    ItemArray failed;
    const auto dropped = std::erase_if(*m_items, [&](const auto& item) {
        if (!item) return false;
        if (onlyFile && !(item->videoPath() && sameFile(*item->videoPath(), *onlyFile))) return false;
        const auto file = item->videoFile(documents);
        if (!sizes) sizes.emplace(documents);
        bool unreadable = false;
        const auto fault = file ? item->videoFault(*file, sizes->of(*file), checks, &unreadable)
                                : std::optional<std::string>("no video file");
        if (!fault) return false;
        // Not read is not found wrong: the lesson stays as it is, and its file is read again next time.
        if (unreadable) {
            core::log("已缓存的视频无法读取（" + *fault + "），保留，下次启动再查: " + item->description());
            return false;
        }
        const bool listed =
            std::any_of(downloading.m_items->begin(), downloading.m_items->end(), [&](const auto& other) {
                return other && other->videoId() == item->videoId() &&
                       other->definition() == item->definition();
            });
        core::log("已缓存的视频无法播放（" + *fault + "）" +
                  (listed ? "，下载列表已有此课" : "，标为下载失败") + ": " + item->description());
        if (!listed) failed.push_back(item);
        return true;
    });
    for (const auto& item : failed) {
        item->setVideoDownloadStatus(kVideoDownloadFailed);
        downloading.m_items->push_back(item);
    }
    return dropped > 0;
}

void DWDownloadItems::removeObjectAtIndex(std::size_t index,
                                          std::initializer_list<const DWDownloadItems*> others) {
    if (index >= m_items->size()) {
        core::log("removeObjectAtIndex: 下标越界 " + std::to_string(index));
        return;
    }
    const auto item = (*m_items)[index];
    m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(index));
    if (!item) return;
    std::vector<const DWDownloadItems*> keep{this};
    keep.insert(keep.end(), others.begin(), others.end());
    removeFileOf(*item, keep);
}

void DWDownloadItems::removeVideoFiles(std::initializer_list<const DWDownloadItems*> lists,
                                       std::initializer_list<const DWDownloadItems*> keep) {
    for (const DWDownloadItems* list : lists) {
        if (!list) continue;
        for (const auto& item : *list->m_items) {
            if (!item) continue;
            // A transfer lets go of its file before the file goes.
            if (item->downloader()) item->downloader()->pause();
            removeFileOf(*item, keep);
        }
    }
}

void DWDownloadItems::removeFileOf(const DWDownloadItem& item, std::span<const DWDownloadItems* const> keep) {
    const auto file = item.videoFile(core::Sandbox::documents());
    if (!file) return;
    if (std::any_of(keep.begin(), keep.end(),
                    [&](const DWDownloadItems* kept) { return kept && kept->namesFile(*file, &item); }))
        core::log("另一条下载记录仍用此文件，保留: " + *file);
    else
        removeVideoFile(*file);
}

void DWDownloadItems::removeUnlistedVideoFiles(std::initializer_list<const DWDownloadItems*> lists) {
    if (std::any_of(lists.begin(), lists.end(),
                    [](const DWDownloadItems* list) { return list && list->m_readDamaged; }))
        return core::log("有下载列表未能读出，不清理 Documents 中的视频文件");
    const std::string documents = core::Sandbox::documents();
    // The folder is listed first: most starts find no video file that might be unlisted, and then no
    // list is walked.
    std::unordered_set<std::string> unlisted;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(documents, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        for (const char* listName : {kDownloadingFileName, kFinishedFileName})
            if (name.starts_with(std::string(listName) + ".corrupt"))
                return core::log("下载列表的损坏文件仍在，不清理 Documents 中的视频文件: " + name);
        // Only what is known to be a video file of ours may go.
        if (isDownloadFileName(name) &&
            core::pathStatus(entry->path().string(), core::Links::DontFollow).isFile())
            unlisted.insert(name);
    }
    if (error) return core::log("无法列出 Documents，不清理视频文件: " + error.message());
    for (const DWDownloadItems* list : lists) {
        if (!list) continue;
        for (const auto& item : *list->m_items) {
            if (unlisted.empty()) return;
            if (!item) continue;
            if (item->videoPath() && DWDownloadItem::isInDocuments(*item->videoPath(), documents))
                unlisted.erase(
                    std::filesystem::path(*item->videoPath()).lexically_normal().filename().string());
            if (const auto file = item->downloadFilePath(documents))
                unlisted.erase(file->substr(documents.size() + 1));
        }
    }
    for (const std::string& name : unlisted) {
        core::log("没有下载记录的视频文件，删除: " + name);
        removeVideoFile(documents + "/" + name);
    }
}

void DWDownloadItems::removeVideoFile(const std::string& path) {
    if (!DWDownloadItem::isInDocuments(path, core::Sandbox::documents()) || !path.ends_with(".pcm"))
        core::log("只删除 Documents 中的视频文件，保留: " + path);
    else
        core::removeFile(path);
}

bool DWDownloadItems::namesFile(const std::string& path, const DWDownloadItem* except) const {
    return std::any_of(m_items->begin(), m_items->end(), [&](const auto& item) {
        return item && item.get() != except && item->videoPath() && sameFile(*item->videoPath(), path);
    });
}

std::optional<std::size_t> DWDownloadItems::indexOf(const DWDownloadItem& item) const {
    for (std::size_t i = 0; i < m_items->size(); ++i)
        if ((*m_items)[i].get() == &item) return i;
    return std::nullopt;
}

void DWDownloadItems::normaliseOnActivation() {
    bool running = false;
    for (std::size_t i = 0; i < m_items->size(); ++i) {
        DWDownloadItem& item = *(*m_items)[i];
        const VideoDownloadStatus status = item.videoDownloadStatus();
        if (item.downloader() && (status == kVideoDownloadStarting || status == kVideoDownloadDownloading)) {
            running = true;
            continue;
        }
        if (i > 0) {
            item.setVideoDownloadStatus(kVideoDownloadWaiting);
            continue;
        }
        if (status == kVideoDownloadWaiting)
            item.setVideoDownloadStatus(kVideoDownloadPaused);
        else if (status == kVideoDownloadPaused)
            item.setVideoDownloadStatus(kVideoDownloadWaiting);
    }
    // Only a running transfer holds the queue: a failed record, or one left starting by an interrupted
    // run, has none, and a lesson queued after it is started by the next tick.
    m_isBusy = running;
}

void DWDownloadItems::setItems(std::shared_ptr<ItemArray> items) {
    m_items = items ? std::move(items) : std::make_shared<ItemArray>();
}
