#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace core {
class FileSizes;
}
namespace services {
class VideoDownloader;
class VideoFileChecks;
} // namespace services
namespace ui {
class Image;
}

// The state of a download record. A stored record holds one of the six values.
using VideoDownloadStatus = std::int64_t;
constexpr VideoDownloadStatus kVideoDownloadWaiting = 1;
constexpr VideoDownloadStatus kVideoDownloadStarting = 2;
constexpr VideoDownloadStatus kVideoDownloadDownloading = 3;
constexpr VideoDownloadStatus kVideoDownloadPaused = 4;
constexpr VideoDownloadStatus kVideoDownloadFinished = 5;
constexpr VideoDownloadStatus kVideoDownloadFailed = 6;

// One lesson downloaded, or being downloaded, for offline playback: which hosted video, its row title
// and section, where its file lies, how far it came and its state. Lives in a DWDownloadItems list and
// is stored there in its dictionary form.
class DWDownloadItem {
public:
    // An empty record: no texts, sizes and progress 0, status 0.
    DWDownloadItem() = default;
    // From the dictionary form. Texts missing from it stay absent, numbers missing are 0. The downloaded
    // size is not taken from the dictionary but from the file at videoPath as it is now (0 without one, or
    // when it cannot be looked at),
    // and the progress is the share of the file size that size makes: a run may have gone on writing
    // after the list was last stored, or a restart have begun the file again.
    // A videoPath that lies outside the current Documents (a home that moved, or a hand-edited list) is
    // taken as the file of that name in Documents: nothing outside it is ever measured, played or
    // deleted for a record.
    explicit DWDownloadItem(const core::Value& item);
    // The same, asking sizes for the size of the file and given the Documents folder: a list reads many
    // records at once.
    DWDownloadItem(const core::Value& item, const core::FileSizes& sizes, const std::string& documents);

    // Whether path names a file directly in the Documents folder given (the only place of video files).
    static bool isInDocuments(const std::string& path, const std::string& documents);
    // The path a stored videoPath stands for in the given Documents: the path itself when it lies there,
    // else the file of the same name there; nothing when it has no usable file name.
    static std::optional<std::string> resolvedVideoPath(const std::string& stored,
                                                        const std::string& documents);
    // The file a download of this record writes in the Documents folder given: "<video id>.pcm", or
    // "<video id>-<definition>.pcm" with a definition; nothing when the id or the definition would not
    // make a plain file name there.
    std::optional<std::string> downloadFilePath(const std::string& documents) const;
    // The file of this record in the Documents folder given: the one its videoPath names or, while it
    // names none, the one a download of it writes (a run may have ended before its path was stored).
    std::optional<std::string> videoFile(const std::string& documents) const;
    // Why file, of size bytes on disk (nothing when it could not be looked at), is not this record's
    // whole video, or nothing when it is, as a download checks before it finishes: the media header
    // reads, the file is as long as the header tells (and as the record's file size, when known), it is
    // the record's video and its payload has the digest the player verifies (read through only when
    // checks have not seen it whole as it is). unreadable, when given, tells a file that could not be
    // looked at or read through (services::VideoFileChecks) from one found wrong.
    std::optional<std::string> videoFault(const std::string& file, std::optional<std::int64_t> size,
                                          services::VideoFileChecks& checks,
                                          bool* unreadable = nullptr) const;
    // Takes file as this record's downloaded video when it holds the whole of it (videoFault). The
    // record then names the file, with its size and all of it downloaded. Answers whether it did;
    // unreadable as for videoFault.
    bool takeWholeVideo(const std::string& file, std::optional<std::int64_t> size,
                        services::VideoFileChecks& checks, bool* unreadable = nullptr);

    // The dictionary form: the texts that are set, then progress, file size, downloaded size and status.
    core::Value getItemDictionary() const;
    // The text of the dictionary form, for log lines.
    std::string description() const;

    // The status icon (a named bundle image); nothing for a status outside 1 to 6.
    std::shared_ptr<ui::Image> getDownloadStatusImage() const;
    // The status label and the bundle path of its icon file; both untouched for a status outside 1 to 6.
    void getDownloadStatusDescribe(std::string& describe, std::string& imagePath) const;

    const std::optional<std::string>& titleStr() const { return m_titleStr; }
    void setTitleStr(std::optional<std::string> value) { m_titleStr = std::move(value); }
    const std::optional<std::string>& sectionStr() const { return m_sectionStr; }
    void setSectionStr(std::optional<std::string> value) { m_sectionStr = std::move(value); }
    const std::optional<std::string>& definition() const { return m_definition; }
    void setDefinition(std::optional<std::string> value) { m_definition = std::move(value); }
    const std::optional<std::string>& videoId() const { return m_videoId; }
    void setVideoId(std::optional<std::string> value) { m_videoId = std::move(value); }
    const std::optional<std::string>& videoPath() const { return m_videoPath; }
    void setVideoPath(std::optional<std::string> value) { m_videoPath = std::move(value); }

    std::int64_t videoFileSize() const { return m_videoFileSize; }
    void setVideoFileSize(std::int64_t value) { m_videoFileSize = value; }
    std::int64_t videoDownloadedSize() const { return m_videoDownloadedSize; }
    void setVideoDownloadedSize(std::int64_t value) { m_videoDownloadedSize = value; }
    float videoDownloadProgress() const { return m_videoDownloadProgress; }
    void setVideoDownloadProgress(float value) { m_videoDownloadProgress = value; }
    // The bytes downloaded so far and, with them, the progress: their share of the file size (0 while the
    // file size is unknown, at most 1 when the file has grown past it). Ring, percentage and sizes then
    // tell the same.
    void takeDownloadedSize(std::int64_t bytes);
    VideoDownloadStatus videoDownloadStatus() const { return m_videoDownloadStatus; }
    void setVideoDownloadStatus(VideoDownloadStatus value) { m_videoDownloadStatus = value; }

    // The downloader working for this record in the current run; never stored.
    const std::shared_ptr<services::VideoDownloader>& downloader() const { return m_downloader; }
    void setDownloader(std::shared_ptr<services::VideoDownloader> value) { m_downloader = std::move(value); }

private:
    std::optional<std::string> m_titleStr;
    std::optional<std::string> m_sectionStr;
    std::optional<std::string> m_definition;
    std::optional<std::string> m_videoId;
    std::optional<std::string> m_videoPath;
    std::int64_t m_videoFileSize = 0;
    std::int64_t m_videoDownloadedSize = 0;
    float m_videoDownloadProgress = 0;
    VideoDownloadStatus m_videoDownloadStatus = 0;
    std::shared_ptr<services::VideoDownloader> m_downloader;
};
