#include "client/Video/DWDownloadItems.h"

#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/services/VideoDownloader.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

DWDownloadItems::DWDownloadItems(const std::string& fileName) {
    const std::string documents = core::Sandbox::documents();
    // The folder is listed for the first record: a missing or empty list lists nothing.
    std::optional<core::FileSizes> sizes;
    // Each record is made as its dictionary is read; the dictionaries themselves are kept only for a log
    // that is on.
    core::Value stored = core::Value::array();
    const bool read = readEach(fileName, [&](core::Value&& dictionary) {
        if (!dictionary.isObject()) {
            core::log("下载列表中的条目不是字典，已跳过: " + dictionary.text());
            return;
        }
        if (!sizes) sizes.emplace(documents);
        m_items->push_back(std::make_shared<DWDownloadItem>(dictionary, *sizes, documents));
        if (core::logIsOn()) stored.append(std::move(dictionary));
    });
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
    if (!readEach(fileName, [&stored](core::Value&& dictionary) { stored.append(std::move(dictionary)); }))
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

bool DWDownloadItems::readEach(const std::string& fileName, const std::function<void(core::Value&&)>& each) {
    auto path = core::Sandbox::documentPath(fileName);
    if (!path) {
        core::log("下载列表文件名无效: " + fileName);
        return false;
    }
    if (!core::fileExists(*path)) return false;
    if (core::KeyedArchive::unarchiveListFile(*path, each)) return true;
    auto aside = core::keepAside(*path);
    core::log("下载列表文件已损坏，已另存为 " + aside.value_or(std::string("(null)")));
    return false;
}

bool DWDownloadItems::writeToPlistFile(const std::string& fileName) const {
    auto path = core::Sandbox::documentPath(fileName);
    if (!path) {
        core::log("下载列表文件名无效: " + fileName);
        return false;
    }
    // Last record first, as the file keeps the list.
    std::vector<const DWDownloadItem*> records;
    records.reserve(m_items->size());
    for (auto item = m_items->rbegin(); item != m_items->rend(); ++item)
        if (*item) records.push_back(item->get());
    // "%s():%d write %ld %@ to %@", with the array's description written straight into the line.
    if (core::logIsOn()) {
        core::Value array = core::Value::array();
        array.mutableItems().reserve(records.size());
        for (const DWDownloadItem* record : records)
            array.append(record->getItemDictionary());
        std::string line = core::format("%s():%d write %ld ", {"writeToPlistFile", std::to_string(__LINE__),
                                                               std::to_string(records.size())});
        array.appendText(line);
        line += " to " + *path;
        core::log(std::move(line));
    }
    // An empty list lost in a power cut reads as the same empty list, unless it replaced a longer one.
    const auto durability =
        m_items->empty() ? core::Durability::FlushedWhenReplacing : core::Durability::Flushed;
    // Each record's dictionary is made as its turn comes and let go after it: the list is not held a
    // second time as a tree of values.
    bool written = core::KeyedArchive::archiveListToFile(
        records.size(), [&records](std::size_t i) { return records[i]->getItemDictionary(); }, *path,
        durability);
    if (!written) core::log("下载列表写入失败: " + *path);
    return written;
}

void DWDownloadItems::writeLists(const DWDownloadItems* downloading, const DWDownloadItems* finished,
                                 ChangedLists changed) {
    const bool writeFinished = finished && changed != ChangedLists::Downloading;
    const bool writeDownloading = downloading && changed != ChangedLists::Finished;
    if (writeFinished) finished->writeToPlistFile(kFinishedFileName);
    if (writeFinished && writeDownloading) {
        // A copy: the hook may take itself away.
        if (const auto hook = betweenWritesHook()) hook();
    }
    if (writeDownloading) downloading->writeToPlistFile(kDownloadingFileName);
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

void DWDownloadItems::removeObjectAtIndex(std::size_t index,
                                          std::initializer_list<const DWDownloadItems*> others) {
    if (index >= m_items->size()) {
        core::log("removeObjectAtIndex: 下标越界 " + std::to_string(index));
        return;
    }
    const auto item = (*m_items)[index];
    m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(index));
    if (!item || !item->videoPath()) return;
    const std::string& path = *item->videoPath();
    if (namesFile(path) || std::any_of(others.begin(), others.end(), [&](const DWDownloadItems* other) {
            return other && other->namesFile(path, item.get());
        }))
        core::log("另一条下载记录仍用此文件，保留: " + path);
    else
        removeVideoFile(path);
}

void DWDownloadItems::removeVideoFiles(std::initializer_list<const DWDownloadItems*> lists,
                                       std::initializer_list<const DWDownloadItems*> keep) {
    for (const DWDownloadItems* list : lists) {
        if (!list) continue;
        for (const auto& item : *list->m_items) {
            if (!item) continue;
            // A transfer lets go of its file before the file goes.
            if (item->downloader()) item->downloader()->pause();
            if (!item->videoPath()) continue;
            const std::string& path = *item->videoPath();
            if (std::any_of(keep.begin(), keep.end(),
                            [&](const DWDownloadItems* kept) { return kept && kept->namesFile(path); }))
                core::log("另一条下载记录仍用此文件，保留: " + path);
            else
                removeVideoFile(path);
        }
    }
}

void DWDownloadItems::removeVideoFile(const std::string& path) {
    if (!DWDownloadItem::isInDocuments(path, core::Sandbox::documents()) || !path.ends_with(".pcm"))
        core::log("只删除 Documents 中的视频文件，保留: " + path);
    else
        core::removeFile(path);
}

bool DWDownloadItems::namesFile(const std::string& path, const DWDownloadItem* except) const {
    const auto same = std::filesystem::path(path).lexically_normal();
    return std::any_of(m_items->begin(), m_items->end(), [&](const auto& item) {
        return item && item.get() != except && item->videoPath() &&
               (*item->videoPath() == path ||
                std::filesystem::path(*item->videoPath()).lexically_normal() == same);
    });
}

std::optional<std::size_t> DWDownloadItems::indexOf(const DWDownloadItem& item) const {
    for (std::size_t i = 0; i < m_items->size(); ++i)
        if ((*m_items)[i].get() == &item) return i;
    return std::nullopt;
}

void DWDownloadItems::normaliseOnActivation() {
    bool running = false;
    bool busy = false;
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
        // A failed record alone holds the queue until it is restarted or deleted. One left starting by
        // an interrupted run has no transfer and holds nothing.
        busy = m_items->size() == 1 && (status < kVideoDownloadWaiting || status > kVideoDownloadPaused);
    }
    m_isBusy = running || busy;
}

void DWDownloadItems::setItems(std::shared_ptr<ItemArray> items) {
    m_items = items ? std::move(items) : std::make_shared<ItemArray>();
}
