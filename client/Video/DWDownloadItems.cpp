#include "client/Video/DWDownloadItems.h"

#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"

#include <filesystem>
#include <utility>

namespace {

// Only files directly in Documents are ours to delete: a path from a stored list must not reach
// anything else.
bool isInDocuments(const std::string& path) {
    std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    std::filesystem::path documents = std::filesystem::path(core::Sandbox::documents()).lexically_normal();
    return file.is_absolute() && file.parent_path() == documents &&
           core::isSafeFileName(file.filename().string());
}

} // namespace

DWDownloadItems::DWDownloadItems(const std::string& fileName) {
    std::string description;
    core::Value stored = readList(fileName, description);
    // The file holds the list last record first; walking it backwards restores the list order.
    const core::Value::Array& dictionaries = stored.items();
    m_items->reserve(dictionaries.size());
    const core::FileSizes sizes(core::Sandbox::documents());
    for (auto dictionary = dictionaries.rbegin(); dictionary != dictionaries.rend(); ++dictionary) {
        if (!dictionary->isObject()) {
            core::log("下载列表中的条目不是字典，已跳过: " + dictionary->text());
            continue;
        }
        m_items->push_back(std::make_shared<DWDownloadItem>(*dictionary, sizes));
    }
    // The description of a long list runs to megabytes: it is moved into the line, never copied.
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
    description = core::Value().text();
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
    std::string line = core::format("%s():%d write %ld ", {"writeToPlistFile", std::to_string(__LINE__),
                                                           std::to_string(dictionaries.size())});
    array.appendText(line);
    line += " to " + *path;
    core::log(std::move(line));
    bool written = core::KeyedArchive::archiveToFile(array, *path);
    if (!written) core::log("下载列表写入失败: " + *path);
    return written;
}

void DWDownloadItems::removeObjectAtIndex(std::size_t index) {
    if (index >= m_items->size()) {
        core::log("removeObjectAtIndex: 下标越界 " + std::to_string(index));
        return;
    }
    const auto& item = (*m_items)[index];
    if (item && item->videoPath()) {
        if (isInDocuments(*item->videoPath()))
            core::removeFile(*item->videoPath());
        else
            core::log("不删除 Documents 以外的文件: " + *item->videoPath());
    }
    m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(index));
}

void DWDownloadItems::setItems(std::shared_ptr<ItemArray> items) {
    m_items = items ? std::move(items) : std::make_shared<ItemArray>();
}
