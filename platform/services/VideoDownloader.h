#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace services {

// The hosted-video client's downloader: fetches one video into one file. Started on a video id it
// asks the video service's download form of the video's default quality, signed with the account's
// API key (never sent or logged); started on an address it fetches that address.
//
// The bytes go straight to the file. Resuming asks for the rest by a byte range and appends; a server
// that answers the whole file instead truncates the file and starts over; a total that differs from
// the one known before fails. The download finishes only when the bytes on disk equal the remote
// size. A short body, a dropped connection, an HTTP error, no byte within the time-out or a failed
// write (a full disk) fail and keep the partial file. A second downloader on a file another one is
// writing fails at once and leaves the first alone.
//
// Callbacks are posted to the main loop; none arrives after pause() or the destructor. All calls are
// made on the main loop's thread. While bytes are being fetched the download is a transfer of the main
// loop: settling the loop does not wait for it, but a script's time does not run ahead of its bytes.
class VideoDownloader {
public:
    using ProgressBlock = std::function<void(std::int64_t bytesDownloaded)>; // bytes on disk so far
    using FailBlock = std::function<void(const std::string& error)>;
    using FinishBlock = std::function<void()>;

    VideoDownloader(std::string userId, std::string videoId, std::string apiKey, std::string filePath);
    ~VideoDownloader(); // stops any transfer; no callback after it
    VideoDownloader(const VideoDownloader&) = delete;
    VideoDownloader& operator=(const VideoDownloader&) = delete;

    void setTimeoutSeconds(double seconds); // no byte for that long: failure
    void setProgressBlock(ProgressBlock block);
    void setFailBlock(FailBlock block);
    void setFinishBlock(FinishBlock block);

    void start();                       // the video id's download form at HostedVideoPlayer::serviceAddress()
    void start(const std::string& url); // an address
    void pause();                       // stops, closes the file before returning; no byte, no callback after
    void resume();                      // asks the rest by byte range and appends

    std::int64_t remoteFileSize() const; // 0 until known
    const std::string& filePath() const;
    const std::string& videoId() const;

    // Why the file at path is not a whole video, or nothing when it is: its media header reads, its
    // length accounts for every byte of the file, for a video id that is not empty it is that video,
    // and its payload has the digest its header tells, which the player verifies as it plays (a file
    // whose bytes changed on the way cannot play). A download finishes only on a file that passes. A
    // file that could not be looked at or read through (a read error, which says nothing of its bytes)
    // is no whole video either: its fault tells so, and unreadable, when given, is set, so that nobody
    // takes it for a file found wrong.
    static std::optional<std::string> videoFileFault(const std::string& path, const std::string& videoId,
                                                     bool* unreadable = nullptr);

    // The address start() fetches for a video id (signed now).
    static std::string downloadAddress(const std::string& userId, const std::string& videoId,
                                       const std::string& apiKey);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace services
