#include "platform/services/VideoFileChecks.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/PropertyList.h"
#include "platform/core/PropertyListReader.h"
#include "platform/services/VideoDownloader.h"

#include <utility>

namespace services {

namespace {

// The store: {path: {"stamp": text, "vid": text}}.
constexpr const char* kStampKey = "stamp";
constexpr const char* kVideoKey = "vid";

// The media header of the regular file at path, read alone.
std::optional<core::MediaHeader> headerOf(const std::string& path) {
    core::ReadableFile file(path);
    std::string head(core::MediaHeader::kHeaderSize, '\0');
    const long got = file.readAt(head.data(), head.size(), 0);
    return got == static_cast<long>(head.size()) ? core::MediaHeader::decode(head) : std::nullopt;
}

} // namespace

VideoFileChecks::VideoFileChecks(std::string storePath, std::optional<std::size_t> files,
                                 const core::Clock* fileTimes)
    : m_storePath(std::move(storePath)), m_fileTimes(fileTimes) {
    if (!files) {
        // Which files it speaks of is not known: what it keeps of the others is kept for a later start.
        m_storeUnread = true;
        core::log("video file checks: the lists were not all read; " + m_storePath + " is left as it is");
        return;
    }
    core::ReadableFile file(m_storePath);
    if (!file.isOpen()) {
        // Only a store that is not there (or a folder in its place) is one to make afresh.
        m_storeUnread = file.isReadError();
        return;
    }
    const std::size_t warranted = kStoreBaseBytes + *files * kStoreBytesPerFile;
    if (file.size() > warranted) {
        const auto aside = core::keepAside(m_storePath);
        core::log("video file checks: " + m_storePath + " holds " + std::to_string(file.size()) +
                  " bytes, far more than " + std::to_string(*files) + " files warrant; set aside unread as " +
                  aside.value_or("(null)") + ", the files are read through again");
        return;
    }
    std::string bytes(file.size(), '\0');
    const long got = file.readFully(bytes.data(), bytes.size());
    m_storeUnread = got < 0;
    core::PropertyListReader::Repairs repairs;
    const auto stored =
        got < 0 ? std::nullopt
                : core::PropertyList::parse(std::string_view(bytes).substr(0, static_cast<std::size_t>(got)),
                                            repairs);
    if (!stored || !stored->isObject()) {
        core::log("video file checks: " + m_storePath + " cannot be read; the files are read through again");
        return;
    }
    core::PropertyListReader::logRepairs(repairs, m_storePath);
    for (const auto& [path, look] : stored->members())
        if (look[kStampKey].isString() && look[kVideoKey].isString())
            m_whole[path] = {look[kStampKey].string(), look[kVideoKey].string()};
}

std::optional<VideoFileChecks::Stamp> VideoFileChecks::stampOf(const std::string& path) const {
    // A file that cannot be looked at has no look to compare: it is read through.
    const core::PathStatus info = core::pathStatus(path, core::Links::DontFollow);
    if (!info.isFile()) return std::nullopt;
    static const core::RealClock realClock;
    const double now = (m_fileTimes ? *m_fileTimes : static_cast<const core::Clock&>(realClock)).now();
    // The change time moves with the bytes, the name and the times alike: it alone tells how long the
    // file has been left as it is.
    const double changed = static_cast<double>(info.changedNanoseconds) / 1e9;
    return Stamp{std::to_string(info.size) + " " + std::to_string(info.modifiedNanoseconds) + " " +
                     std::to_string(info.changedNanoseconds) + " " + std::to_string(info.inode),
                 now - changed >= kSettledSeconds};
}

void VideoFileChecks::remember(const std::string& path, const std::string& stamp,
                               const std::string& videoId) {
    auto& look = m_whole[path];
    if (look.stamp == stamp && look.videoId == videoId) return;
    look = {stamp, videoId};
    m_changed = true;
}

std::optional<std::string> VideoFileChecks::fault(const std::string& path, const std::string& videoId,
                                                  bool* unreadable) {
    if (unreadable) *unreadable = false;
    m_asked.insert(path);
    const auto stamp = stampOf(path);
    if (const auto known = m_whole.find(path);
        known != m_whole.end() && stamp && known->second.stamp == stamp->text) {
        if (videoId.empty() || known->second.videoId == videoId) return std::nullopt;
        return "the file is the video " + known->second.videoId;
    }
    // Looked at before it is read: a change while it is read makes it look different next time.
    auto fault = VideoDownloader::videoFileFault(path, videoId, unreadable);
    if (fault || !stamp || !stamp->settled) {
        m_changed = m_whole.erase(path) > 0 || m_changed;
        return fault;
    }
    if (!videoId.empty())
        remember(path, stamp->text, videoId);
    else if (const auto header = headerOf(path))
        remember(path, stamp->text, header->videoId);
    return fault;
}

void VideoFileChecks::forget(const std::string& path) {
    m_changed = m_whole.erase(path) > 0 || m_changed;
}

void VideoFileChecks::forgetOthers() {
    std::erase_if(m_whole, [&](const auto& entry) {
        if (m_asked.contains(entry.first)) return false;
        m_changed = true;
        return true;
    });
}

bool VideoFileChecks::save() {
    if (!m_changed) return true;
    if (m_storeUnread) {
        core::log("video file checks: " + m_storePath + " was not read; it is not written over");
        return false;
    }
    core::Value::Object members;
    members.reserve(m_whole.size());
    for (const auto& [path, look] : m_whole)
        members.emplace_back(path, core::Value(core::Value::Object{{kStampKey, core::Value(look.stamp)},
                                                                   {kVideoKey, core::Value(look.videoId)}}));
    const core::Value stored(std::move(members));
    // Losing the store costs only reading the files again: a new one is not flushed at once.
    if (!core::PropertyList::writeFile(m_storePath, stored, core::PropertyList::Format::Binary,
                                       core::Durability::FlushedWhenReplacing)) {
        core::log("video file checks: " + m_storePath + " could not be written");
        return false;
    }
    m_changed = false;
    return true;
}

} // namespace services
