#include "client/Video/DWDownloadItems.h"

#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"

#include <algorithm>
#include <filesystem>
#include <utility>

DWDownloadItems::DWDownloadItems(const std::string& fileName) {
    std::string description;
    core::Value stored = readList(fileName, description);
    // The file holds the list last record first; walking it backwards restores the list order.
    const core::Value::Array& dictionaries = stored.items();
    m_items->reserve(dictionaries.size());
    const std::string documents = core::Sandbox::documents();
    const core::FileSizes sizes(documents);
    for (auto dictionary = dictionaries.rbegin(); dictionary != dictionaries.rend(); ++dictionary) {
        if (!dictionary->isObject()) {
            core::log("下载列表中的条目不是字典，已跳过: " + dictionary->text());
            continue;
        }
        m_items->push_back(std::make_shared<DWDownloadItem>(*dictionary, sizes, documents));
    }
    // The description of a long list runs to megabytes: it is built only for a log that is on, and moved
    // into the line, never copied.
    if (!core::logIsOn()) return;
    std::vector<std::string> args = {"initWithPath", std::to_string(__LINE__),
                                     core::Sandbox::documentPath(fileName).value_or(fileName),
                                     std::to_string(m_items->size())};
    args.push_back(std::move(description));
    core::log(core::format("%s():%d load: %@ count %ld items: %@", args));
}

core::Value DWDownloadItems::readFromPlistFile(const std::string& fileName) {
    std::string description;
    return readList(fileName, description);
}

core::Value DWDownloadItems::readList(const std::string& fileName, std::string& description) {
    description = core::logIsOn() ? core::Value().text() : std::string();
    auto path = core::Sandbox::documentPath(fileName);
    if (!path) {
        core::log("下载列表文件名无效: " + fileName);
        return core::Value();
    }
    if (!core::fileExists(*path)) return core::Value();
    auto stored = core::KeyedArchive::unarchiveFile(*path);
    if (!stored || !stored->isArray()) {
        auto aside = core::keepAside(*path);
        core::log("下载列表文件已损坏，已另存为 " + aside.value_or(std::string("(null)")));
        return core::Value();
    }
    if (!core::logIsOn()) return std::move(*stored);
    std::vector<std::string> args{"readFromPlistFile", std::to_string(__LINE__), *path,
                                  std::to_string(stored->size())};
    args.push_back(stored->text());
    core::log(core::format("%s():%d %@ count %ld: %@", args));
    description = std::move(args.back());
    return std::move(*stored);
}

bool DWDownloadItems::writeToPlistFile(const std::string& fileName) const {
    auto path = core::Sandbox::documentPath(fileName);
    if (!path) {
        core::log("下载列表文件名无效: " + fileName);
        return false;
    }
    // Last record first, as the file keeps the list.
    core::Value array = core::Value::array();
    core::Value::Array& dictionaries = array.mutableItems();
    dictionaries.reserve(m_items->size());
    for (auto item = m_items->rbegin(); item != m_items->rend(); ++item)
        if (*item) dictionaries.push_back((*item)->getItemDictionary());
    // "%s():%d write %ld %@ to %@", with the array's description written straight into the line.
    if (core::logIsOn()) {
        std::string line = core::format("%s():%d write %ld ", {"writeToPlistFile", std::to_string(__LINE__),
                                                               std::to_string(dictionaries.size())});
        array.appendText(line);
        line += " to " + *path;
        core::log(std::move(line));
    }
    // An empty list lost in a power cut reads as the same empty list, unless it replaced a longer one.
    const auto durability =
        m_items->empty() ? core::Durability::FlushedWhenReplacing : core::Durability::Flushed;
    bool written = core::KeyedArchive::archiveToFile(array, *path, durability);
    if (!written) core::log("下载列表写入失败: " + *path);
    return written;
}

void DWDownloadItems::removeObjectAtIndex(std::size_t index, const DWDownloadItems* other) {
    if (index >= m_items->size()) {
        core::log("removeObjectAtIndex: 下标越界 " + std::to_string(index));
        return;
    }
    const auto item = (*m_items)[index];
    m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(index));
    if (!item || !item->videoPath()) return;
    const std::string& path = *item->videoPath();
    if (!DWDownloadItem::isInDocuments(path, core::Sandbox::documents()) || !path.ends_with(".pcm"))
        core::log("只删除 Documents 中的视频文件，保留: " + path);
    else if (namesFile(path) || (other && other->namesFile(path, item.get())))
        core::log("另一条下载记录仍用此文件，保留: " + path);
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
