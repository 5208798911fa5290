#include "platform/services/VideoDownloader.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/ParamText.h"
#include "platform/core/RunLoop.h"
#include "platform/net/FileDownload.h"
#include "platform/net/FormEncoding.h"
#include "platform/services/HostedVideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace services {

namespace {

// Without a time-out of its own a download fails after this long without a byte.
constexpr double kDefaultTimeout = 60;
// A whole file's payload is read for its digest this many bytes at a time.
constexpr std::int64_t kDigestChunk = 256 * 1024;

// A file to write must be named: a path that ends in a separator, "." or ".." names a folder.
bool namesAFile(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

} // namespace

struct VideoDownloader::State : std::enable_shared_from_this<State> {
    std::string userId;
    std::string videoId;
    std::string apiKey;
    std::string filePath;
    double timeout = kDefaultTimeout;
    ProgressBlock progressBlock;
    FailBlock failBlock;
    FinishBlock finishBlock;

    std::string url;        // what the last start fetched; resume asks it again
    bool byVideoId = false; // the url is the video id's download form
    std::unique_ptr<net::FileDownload> transfer;
    std::int64_t remoteSize = 0;
    std::int64_t onDisk = 0;
    // Callbacks posted before the latest pause (or a new start) carry an older generation and are dropped.
    std::uint64_t generation = 0;
    bool progressPosted = false;

    void stop() {
        ++generation;
        progressPosted = false;
        transfer.reset(); // closes the file
    }

    // Runs fn on the main loop later, unless a pause or a new start comes first.
    void post(std::function<void(State&)> fn) {
        core::RunLoop::main().post([weak = weak_from_this(), generation = generation, fn = std::move(fn)] {
            auto self = weak.lock();
            if (!self || self->generation != generation) return;
            fn(*self);
        });
    }

    void fail(const std::string& error) {
        core::log("video downloader: " + videoId + ": " + error);
        post([error](State& self) {
            if (auto block = self.failBlock) block(error);
        });
    }

    void begin(std::int64_t offset) {
        stop();
        if (!namesAFile(filePath)) return fail("no file to download to (\"" + filePath + "\")");
        if (url.empty()) return fail("nothing to download: no address");
        net::FileDownload::Request request;
        request.url = url;
        request.filePath = filePath;
        request.offset = offset;
        request.stallTimeout = timeout > 0 ? timeout : kDefaultTimeout;
        auto download = std::make_unique<net::FileDownload>(request);
        // Handlers run inside the loop's pass: they only note and post.
        download->setAnswerHandler([this](const net::FileDownload::Answer& answer, std::string& refusal) {
            if (answer.total >= 0 && remoteSize > 0 && answer.total != remoteSize) {
                refusal = "the file changed on the server: " + std::to_string(answer.total) + " bytes, not " +
                          std::to_string(remoteSize);
                return false;
            }
            if (answer.total >= 0) remoteSize = answer.total;
            if (answer.restarted)
                core::log("video downloader: " + videoId + ": the server sent the whole file again");
            return true;
        });
        download->setBytesHandler([this](std::int64_t bytes) {
            onDisk = bytes;
            if (progressPosted) return;
            progressPosted = true;
            post([](State& self) {
                self.progressPosted = false;
                if (auto block = self.progressBlock) block(self.onDisk);
            });
        });
        download->setDoneHandler([this](const net::FileDownload::Outcome& outcome) {
            onDisk = outcome.onDisk;
            if (!outcome.ok) return fail(outcome.error);
            // A file whose size was never told is whole when its answer ended cleanly.
            if (outcome.total < 0 && remoteSize == 0) remoteSize = outcome.onDisk;
            if (outcome.onDisk != remoteSize)
                return fail("the file ended at " + std::to_string(outcome.onDisk) + " of " +
                            std::to_string(remoteSize) + " bytes");
            // A whole answer is not yet the video: an error page or an empty body sent as a success
            // must not pass for a downloaded lesson.
            if (const auto fault = videoFileFault(filePath, byVideoId ? videoId : std::string()))
                return fail(*fault);
            post([](State& self) {
                self.transfer.reset();
                if (auto block = self.finishBlock) block();
            });
        });
        std::string error;
        if (!download->start(error)) return fail(error);
        onDisk = download->onDisk();
        transfer = std::move(download);
    }
};

VideoDownloader::VideoDownloader(std::string userId, std::string videoId, std::string apiKey,
                                 std::string filePath)
    : m_state(std::make_shared<State>()) {
    m_state->userId = std::move(userId);
    m_state->videoId = std::move(videoId);
    m_state->apiKey = std::move(apiKey);
    m_state->filePath = std::move(filePath);
}

VideoDownloader::~VideoDownloader() {
    m_state->stop();
}

std::string VideoDownloader::downloadAddress(const std::string& userId, const std::string& videoId,
                                             const std::string& apiKey) {
    const std::string time = std::to_string(static_cast<long long>(std::floor(core::RunLoop::main().now())));
    const std::string hash =
        core::md5Hex("userid=" + userId + "&videoid=" + videoId + "&time=" + time + "&key=" + apiKey);
    return HostedVideoPlayer::serviceAddress() + "download?" +
           net::formBody({{"userid", userId}, {"videoid", videoId}, {"time", time}, {"hash", hash}});
}

std::optional<std::string> VideoDownloader::videoFileFault(const std::string& path,
                                                           const std::string& videoId, bool* unreadable) {
    if (unreadable) *unreadable = false;
    // A read that fails says nothing of the bytes: the file is not found wrong, only not read.
    auto notRead = [&](const char* what, int error) -> std::optional<std::string> {
        if (unreadable) *unreadable = true;
        return std::string("the video file could not be ") + what + " (" + std::strerror(error) +
               "): " + path;
    };
    // A link or anything else but a regular file where the video should lie is no video.
    const core::PathStatus entry = core::pathStatus(path, core::Links::DontFollow);
    if (entry.isUnknown()) return notRead("looked at", entry.error);
    if (entry.exists() && !entry.isFile()) return "no video file at " + path;
    core::ReadableFile file(path);
    if (!file.isOpen()) {
        if (file.isMissing()) return "the downloaded file is gone from " + path;
        if (!file.isReadError()) return "no video file at " + path;
        return notRead("opened", file.error());
    }
    std::string head(core::MediaHeader::kHeaderSize, '\0');
    const long headRead = file.readFully(head.data(), head.size());
    if (headRead < 0) return notRead("read", file.error());
    const auto header =
        headRead == static_cast<long>(head.size()) ? core::MediaHeader::decode(head) : std::nullopt;
    if (!header) return "the answer is no video file";
    const auto size = static_cast<std::int64_t>(file.size());
    if (static_cast<std::int64_t>(core::MediaHeader::kHeaderSize) + header->length != size)
        return "the video file holds " + std::to_string(size) + " bytes, its header tells of " +
               std::to_string(core::MediaHeader::kHeaderSize + header->length);
    if (!videoId.empty() && header->videoId != videoId) return "the file is the video " + header->videoId;
    // The digest is of the clear payload: a sealed one is opened piece by piece as the proxy opens it.
    core::MediaDigest digest;
    std::vector<char> buffer(kDigestChunk);
    std::int64_t at = 0;
    while (at < header->length) {
        const long got = file.readFully(buffer.data(), static_cast<std::size_t>(std::min<std::int64_t>(
                                                           kDigestChunk, header->length - at)));
        if (got < 0) return notRead("read", file.error());
        if (got == 0) break;
        const auto count = static_cast<std::size_t>(got);
        if (header->sealed) core::toggleMediaSeal(header->videoId, at, buffer.data(), count);
        digest.update(buffer.data(), count);
        at += got;
    }
    // Shorter than when it was opened: it was cut meanwhile.
    if (at != header->length) return "the video file ended after " + std::to_string(at) + " bytes";
    if (digest.hex() != header->digest) return "the video file does not match its digest";
    return std::nullopt;
}

void VideoDownloader::setTimeoutSeconds(double seconds) {
    m_state->timeout = seconds;
}

void VideoDownloader::setProgressBlock(ProgressBlock block) {
    m_state->progressBlock = std::move(block);
}

void VideoDownloader::setFailBlock(FailBlock block) {
    m_state->failBlock = std::move(block);
}

void VideoDownloader::setFinishBlock(FinishBlock block) {
    m_state->finishBlock = std::move(block);
}

void VideoDownloader::start() {
    m_state->url = downloadAddress(m_state->userId, m_state->videoId, m_state->apiKey);
    m_state->byVideoId = true;
    m_state->remoteSize = 0;
    m_state->begin(0);
}

void VideoDownloader::start(const std::string& url) {
    m_state->url = url;
    m_state->byVideoId = false;
    m_state->remoteSize = 0;
    m_state->begin(0);
}

void VideoDownloader::pause() {
    m_state->stop();
}

void VideoDownloader::resume() {
    if (m_state->transfer && m_state->transfer->running()) return;
    // Never started: there is nothing to append to.
    if (m_state->url.empty()) return start();
    // What the file holds now, or, when it cannot be looked at, what this download knows it wrote: the
    // transfer refuses a file that holds fewer bytes than it keeps.
    const core::PathStatus file = core::pathStatus(m_state->filePath, core::Links::DontFollow);
    m_state->begin(file.isUnknown() ? m_state->onDisk : file.fileSize().value_or(0));
}

std::int64_t VideoDownloader::remoteFileSize() const {
    return m_state->remoteSize;
}

const std::string& VideoDownloader::filePath() const {
    return m_state->filePath;
}

const std::string& VideoDownloader::videoId() const {
    return m_state->videoId;
}

} // namespace services
