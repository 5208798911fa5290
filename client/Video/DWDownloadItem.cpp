/*
 * Converts a download record to and from its dictionary form, settles which file in Documents
 * belongs to it, and judges whether that file is the whole video. Reading a record first fixes its
 * path, then measures the file, and takeDownloadedSize derives the progress from that measurement.
 * Later, videoFile picks the path, videoFault tests it from the cheapest check to the dearest, and
 * takeWholeVideo adopts the file only when no fault is found. The status number also selects a
 * label and icon from one table.
 */
#include "client/Video/DWDownloadItem.h"

#include "client/App/Basics/ReplyText.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/services/VideoFileChecks.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <filesystem>

namespace {

// imageName goes to the image lookup as it stands; iconFile has no extension because
// getDownloadStatusDescribe adds ".png".
struct StatusLook {
    const char* describe;
    const char* imageName;
    const char* iconFile;
};

// Indexed by status - 1. Two of the image names carry their extension and four do not, as the
// bundle names them.
constexpr StatusLook kStatusLooks[] = {
    {"等待", "delay_icon@2x", "delay_icon@2x"},       {"开始", "download_icon@2x", "download_icon@2x"},
    {"下载中", "pause_icon@2x", "pause_icon@2x"},     {"暂停", "download_icon@2x", "download_icon@2x"},
    {"播放", "player_icon@2x.png", "player_icon@2x"}, {"失败", "error@2x.png", "error@2x"},
};

// A status is read from storage unchecked, so the range is tested before indexing: 1 gives entry 0
// and 6 gives entry 5, while 0, the status of an empty record, gives nullptr.
const StatusLook* lookOf(VideoDownloadStatus status) {
    if (status < kVideoDownloadWaiting || status > kVideoDownloadFailed) return nullptr;
    return &kStatusLooks[status - 1];
}

} // namespace

DWDownloadItem::DWDownloadItem(const core::Value& item)
    : DWDownloadItem(item, core::FileSizes(), core::Sandbox::documents()) {}

DWDownloadItem::DWDownloadItem(const core::Value& item, const core::FileSizes& sizes,
                               const std::string& documents)
    : m_titleStr(scalarField(item["titleStr"])), m_sectionStr(scalarField(item["sectionStr"])),
      m_definition(scalarField(item["definition"])), m_videoId(scalarField(item["videoId"])),
      m_videoFileSize(item["videoFileSize"].integerValue()),
      m_videoDownloadStatus(item["videoDownloadStatus"].integerValue()) {
    if (auto stored = scalarField(item["videoPath"])) {
        // Nearly every stored path lies in Documents and is kept as it is.
        if (isInDocuments(*stored, documents)) {
            m_videoPath = std::move(stored);
        } else {
            // May leave the path absent when no usable name remains; the file then counts as 0
            // bytes.
            m_videoPath = resolvedVideoPath(*stored, documents);
            core::log("下载记录的文件不在 Documents 中，按文件名取 " + m_videoPath.value_or("(null)") + ": " +
                      *stored);
        }
    }
    // The stored progress is that of the last write, not of the bytes there are now.
    takeDownloadedSize(m_videoPath ? sizes.of(*m_videoPath).value_or(0) : 0);
}

void DWDownloadItem::takeDownloadedSize(std::int64_t bytes) {
    m_videoDownloadedSize = bytes;
    // With a file size of 200, 50 bytes give 0.25 and 300 bytes give 1. The zero test also keeps
    // an unknown size from being divided by.
    m_videoDownloadProgress =
        m_videoFileSize > 0 ? std::min(1.0f, static_cast<float>(bytes) / static_cast<float>(m_videoFileSize))
                            : 0.0f;
}

bool DWDownloadItem::isInDocuments(const std::string& path, const std::string& documents) {
    // Most paths are written as Documents, a slash and a plain name: no need to normalise those.
    if (path.size() > documents.size() + 1 && path.compare(0, documents.size(), documents) == 0 &&
        path[documents.size()] == '/') {
        // The length test above leaves at least one character for the name. With Documents at
        // "/D", "/D/a.pcm" is decided here, "/D2/a.pcm" fails the slash test, and "/D/x/../a.pcm"
        // goes on to the normalising below.
        const std::string_view name = std::string_view(path).substr(documents.size() + 1);
        if (name.find('/') == std::string_view::npos) return core::isSafeFileName(name);
    }
    // Normalising works on the text alone: it resolves "x/.." without touching the disk and does
    // not follow symbolic links.
    const std::filesystem::path file = std::filesystem::path(path).lexically_normal();
    return file.is_absolute() && file.parent_path() == std::filesystem::path(documents).lexically_normal() &&
           core::isSafeFileName(file.filename().string());
}

std::optional<std::string> DWDownloadItem::resolvedVideoPath(const std::string& stored,
                                                             const std::string& documents) {
    if (isInDocuments(stored, documents)) return stored;
    return core::safeJoin(documents, std::filesystem::path(stored).lexically_normal().filename().string());
}

std::optional<std::string> DWDownloadItem::downloadFilePath(const std::string& documents) const {
    const std::string videoId = m_videoId.value_or("");
    // Both parts are checked before they are joined. An id "abc" with definition "2" then gives
    // "abc-2.pcm".
    if (!core::isSafeFileName(videoId) || (m_definition && !core::isSafeFileName(*m_definition)))
        return std::nullopt;
    return core::safeJoin(documents,
                          m_definition ? videoId + "-" + *m_definition + ".pcm" : videoId + ".pcm");
}

std::optional<std::string> DWDownloadItem::videoFile(const std::string& documents) const {
    // A stored path wins even when its file is gone; the download name is used only when there is
    // no path.
    return m_videoPath ? m_videoPath : downloadFilePath(documents);
}

std::optional<std::string> DWDownloadItem::videoFault(const std::string& file,
                                                      std::optional<std::int64_t> size,
                                                      services::VideoFileChecks& checks,
                                                      bool* unreadable) const {
    // Set before the first return, so that the caller's flag is defined on each way out.
    if (unreadable) *unreadable = !size;
    if (!size) return "the video file could not be looked at: " + file;
    if (*size <= 0) return "no video file at " + file;
    // Skipped while the record's size is unknown. A record of 1000 bytes with 800 on disk stops
    // here, before the payload would be read.
    if (m_videoFileSize > 0 && *size != m_videoFileSize)
        return "the video file holds " + std::to_string(*size) + " bytes, not " +
               std::to_string(m_videoFileSize);
    return checks.fault(file, m_videoId.value_or(""), unreadable);
}

bool DWDownloadItem::takeWholeVideo(const std::string& file, std::optional<std::int64_t> size,
                                    services::VideoFileChecks& checks, bool* unreadable) {
    // Needed because a missing or empty id ends the next test before videoFault could set the
    // flag.
    if (unreadable) *unreadable = false;
    if (!m_videoId || m_videoId->empty() || videoFault(file, size, checks, unreadable)) return false;
    m_videoPath = file;
    // size holds a value here, as videoFault reports a fault without one. The file size must be
    // set before takeDownloadedSize, which divides by it; with the old value still 0, the progress
    // would stay 0.
    m_videoFileSize = *size;
    takeDownloadedSize(*size);
    return true;
}

core::Value DWDownloadItem::getItemDictionary() const {
    // Built as a list of members: the keys are distinct, and a list of thousands of records is turned
    // into dictionaries every time it is written.
    core::Value::Object dictionary;
    // Room for five texts and four numbers, so the list never grows while it is filled. Absent
    // texts are left out, not stored empty.
    dictionary.reserve(9);
    if (m_titleStr) dictionary.emplace_back("titleStr", *m_titleStr);
    if (m_sectionStr) dictionary.emplace_back("sectionStr", *m_sectionStr);
    if (m_videoId) dictionary.emplace_back("videoId", *m_videoId);
    if (m_videoPath) dictionary.emplace_back("videoPath", *m_videoPath);
    if (m_definition) dictionary.emplace_back("definition", *m_definition);
    // Progress and downloaded size are written but not read back: the constructor works both out
    // from the file.
    dictionary.emplace_back("videoDownloadProgress", static_cast<double>(m_videoDownloadProgress));
    dictionary.emplace_back("videoFileSize", static_cast<long long>(m_videoFileSize));
    dictionary.emplace_back("videoDownloadedSize", static_cast<long long>(m_videoDownloadedSize));
    dictionary.emplace_back("videoDownloadStatus", static_cast<long long>(m_videoDownloadStatus));
    return core::Value(std::move(dictionary));
}

std::string DWDownloadItem::description() const {
    return getItemDictionary().text();
}

std::shared_ptr<ui::Image> DWDownloadItem::getDownloadStatusImage() const {
    const StatusLook* look = lookOf(m_videoDownloadStatus);
    if (!look) return nullptr;
    return ui::Image::named(look->imageName);
}

void DWDownloadItem::getDownloadStatusDescribe(std::string& describe, std::string& imagePath) const {
    const StatusLook* look = lookOf(m_videoDownloadStatus);
    if (!look) return;
    describe = look->describe;
    imagePath = core::Sandbox::bundle() + "/" + look->iconFile + ".png";
}
