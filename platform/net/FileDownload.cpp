/*
 * Streams a GET into a locked file from the main loop. start opens, locks and trims the file, sets
 * up a libcurl handle and registers it with the shared DownloadDriver. On each pass the driver
 * lets libcurl call takeHeader and takeBody; the first body bytes make takeAnswer judge the status
 * and range before anything is written. Transfers that ended or stalled then go through finish,
 * which unregisters, closes and reports, while stop does the same without a report. The path set
 * and the driver's map have no lock, so starting, stopping and the loop's passes belong on one
 * thread.
 */
#include "platform/net/FileDownload.h"

#include "platform/core/RunLoop.h"
#include "platform/core/RunLoopSource.h"
#include "platform/core/TextUtil.h"
#include "platform/net/ContentRange.h"
#include "platform/net/CurlTransfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace net {

namespace {

// A steady clock, so setting the system time neither causes nor hides a stall.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The paths this process is writing. The lock on the open file keeps other processes off it, but not a
// download of this process that finds another file at the same path (the first one's file deleted
// meanwhile): the path itself is taken too.
std::set<std::string>& pathsBeingWritten() {
    static std::set<std::string> paths;
    return paths;
}

// Two spellings of one path must give one key: in /data, "x/../a.bin" and "a.bin" both become
// "/data/a.bin". Symbolic links are not resolved.
std::string pathKey(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal().string();
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

} // namespace

// The libcurl side of one download.
struct FileDownload::Transfer {
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string rangeHeader;
    // The trimmed Content-Range of the latest answer, empty when it had none.
    std::string contentRange;
    Answer answer;
    // Set once takeAnswer has accepted the answer, so later chunks skip that check.
    bool answered = false;
    // This and writeError keep the real reason when a callback aborts, since libcurl itself then
    // reports just a write error.
    std::string refusal;
    std::string writeError;
    bool stalled = false;
    // Set at the start and by each body chunk; headers do not move it.
    double lastByte = 0;

    // The handle must have left the multi handle by now. It goes before the header list it still
    // points to.
    ~Transfer() {
        if (handle) curl_easy_cleanup(handle);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t takeHeader(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const std::string_view line(data, size * count);
        // Each answer of a redirect starts with its status line.
        if (line.substr(0, 5) == "HTTP/") transfer->contentRange.clear();
        // Only the incoming side is lowered, so this name must stay in lower case. "Content-Range:
        // bytes 500-799/800" leaves "bytes 500-799/800".
        constexpr std::string_view kName = "content-range:";
        if (line.size() > kName.size() &&
            std::equal(kName.begin(), kName.end(), line.begin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            transfer->contentRange = core::trim(line.substr(kName.size()), " \t\r\n");
        return size * count;
    }

    // Here self is the FileDownload, while takeHeader gets the Transfer; the two data options in
    // start must match this.
    static size_t takeBody(char* data, size_t size, size_t count, void* self) {
        return static_cast<FileDownload*>(self)->write(data, size * count);
    }
};

// Drives every running FileDownload from the main loop: one multi handle, looked at on each pass of
// the loop and waited in when the loop has nothing else to do.
class DownloadDriver : private core::RunLoopSource {
public:
    // Never destroyed: downloads held by other long-lived objects may still stop during the process's
    // exit, after the statics made before them are gone.
    static DownloadDriver& shared() {
        static DownloadDriver* driver = new DownloadDriver;
        return *driver;
    }

    // On false nothing is registered and the caller still owns the handle. The wake ends a wait
    // already in progress, which knows nothing of the new transfer.
    bool add(FileDownload* download) {
        if (!m_multi || curl_multi_add_handle(m_multi, download->m_transfer->handle) != CURLM_OK)
            return false;
        m_running.emplace(download->m_transfer->handle, download);
        m_busy = true;
        core::RunLoop::main().wake();
        return true;
    }

    // Must run while the Transfer still exists: its handle is the key here, and its destructor
    // frees that handle.
    void remove(FileDownload* download) {
        if (!download->m_transfer) return;
        curl_multi_remove_handle(m_multi, download->m_transfer->handle);
        m_running.erase(download->m_transfer->handle);
        m_busy = !m_running.empty();
    }

private:
    DownloadDriver() {
        CurlTransfer::initialiseLibrary();
        m_multi = curl_multi_init();
        core::RunLoop::main().addSource(this);
    }
    // Lets libcurl work, collects what ended or stalled, then finishes those. Returns whether a
    // download ended in this pass.
    bool perform() override {
        if (m_running.empty()) return false;
        int stillRunning = 0;
        curl_multi_perform(m_multi, &stillRunning);
        // Collected first, because finish erases from m_running, which would upset the loop over
        // it below.
        std::vector<std::pair<FileDownload*, CURLcode>> ended;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto found = m_running.find(message->easy_handle);
            if (found != m_running.end()) ended.emplace_back(found->second, message->data.result);
        }
        const double now = wallSeconds();
        for (const auto& entry : m_running) {
            FileDownload* download = entry.second;
            auto& transfer = *download->m_transfer;
            // With a limit of 60 s and the last byte at 100, the download goes on at 159.9 and
            // counts as stalled at 160.
            if (now - transfer.lastByte < download->m_request.stallTimeout) continue;
            // A download libcurl has just reported keeps that result. Listed twice, it would be
            // finished twice, the second time without its Transfer.
            if (std::any_of(ended.begin(), ended.end(),
                            [&running = download](const auto& e) { return e.first == running; }))
                continue;
            transfer.stalled = true;
            ended.emplace_back(download, CURLE_OPERATION_TIMEDOUT);
        }
        // Each download leaves the driver before its handler runs.
        for (auto& [download, result] : ended)
            download->finish(result);
        return !ended.empty();
    }

    bool isBusy() const override { return m_busy.load(); }

    // Sleeps no longer than the nearest stall deadline: asked for 10 s, with a 60 s limit and the
    // last byte 55 s ago, it waits 5 s. Socket activity or wake ends it sooner.
    void wait(double seconds) override {
        double next = seconds;
        const double now = wallSeconds();
        for (const auto& [handle, download] : m_running)
            next = std::min(next, download->m_transfer->lastByte + download->m_request.stallTimeout - now);
        // The clamp keeps the milliseconds within an int, and rounding up avoids waking just short
        // of the deadline.
        const double ms = std::ceil(std::clamp(next, 0.0, 3600.0) * 1000);
        curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(std::max(1.0, ms)), nullptr);
    }

    void wake() override {
        if (m_multi) curl_multi_wakeup(m_multi);
    }

    CURLM* m_multi = nullptr;
    // Keyed by easy handle, as that is what libcurl's messages name. The pointers are not owned: a
    // download must leave before it dies.
    std::map<CURL*, FileDownload*> m_running;
    std::atomic<bool> m_busy{false};
};

FileDownload::FileDownload(Request request) : m_request(std::move(request)) {}

FileDownload::~FileDownload() {
    stop();
}

bool FileDownload::start(std::string& error) {
    // Starting again first releases this object's own file and path, which would otherwise count
    // as another download's.
    stop();
    const std::string& path = m_request.filePath;
    // Checked before the open, so a start refused here does not even create the file.
    if (pathsBeingWritten().count(pathKey(path))) {
        error = path + " is being written by another download";
        return false;
    }
    // O_NOFOLLOW: a link put where the file goes must not lead the bytes elsewhere.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Non-blocking, so the main loop never hangs on another writer. The file is cut only after the
    // lock is held, which is why open does not truncate.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? path + " is being written by another download"
                                     : "cannot lock " + path + ": " + std::strerror(errno);
        closeFile();
        return false;
    }
    pathsBeingWritten().insert(pathKey(path));
    m_pathTaken = true;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        error = "cannot look at " + path + ": " + std::strerror(errno);
        closeFile();
        return false;
    }
    std::int64_t keep = std::max<std::int64_t>(0, m_request.offset);
    if (S_ISREG(info.st_mode)) {
        // Keeping 500 bytes: a file of 300 fails, one of 800 is cut to 500, one of 500 stays as it
        // is.
        if (info.st_size < keep) {
            error = path + " holds " + std::to_string(info.st_size) + " bytes, fewer than the " +
                    std::to_string(keep) + " to keep";
            closeFile();
            return false;
        }
        if (info.st_size > keep && ::ftruncate(m_fd, keep) != 0) {
            error = "cannot cut " + path + ": " + std::strerror(errno);
            closeFile();
            return false;
        }
    } else {
        keep = 0; // a device or pipe: written from its start
    }
    if (keep > 0 && ::lseek(m_fd, keep, SEEK_SET) < 0) {
        error = "cannot seek in " + path + ": " + std::strerror(errno);
        closeFile();
        return false;
    }
    // The offset really used, 0 for a negative one or a device; takeAnswer and finish compare the
    // answer with it.
    m_request.offset = keep;
    m_onDisk = keep;

    m_transfer = std::make_unique<Transfer>();
    Transfer& transfer = *m_transfer;
    transfer.url = m_request.url;
    CurlTransfer::initialiseLibrary();
    transfer.handle = curl_easy_init();
    CURL* handle = transfer.handle;
    curl_easy_setopt(handle, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Veltaro");
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Redirects are held to the same schemes, so an answer cannot lead to a local file.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    // A download is long and rare: its connection is not kept for another, so nothing holds the server
    // once it ends.
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    // At least 1 ms, because 0 would select libcurl's own default. The transfer as a whole has no
    // time limit.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max(1.0, m_request.stallTimeout * 1000)));
    // The file's bytes as sent: a compressed answer would make the sizes lie.
    curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    if (keep > 0) {
        transfer.rangeHeader = "Range: bytes=" + std::to_string(keep) + "-";
        transfer.headers = curl_slist_append(transfer.headers, transfer.rangeHeader.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headers);
    }
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::takeHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::takeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    // Set before the driver sees the download; left at 0 it could look stalled on the first pass.
    transfer.lastByte = wallSeconds();

    if (!DownloadDriver::shared().add(this)) {
        error = "cannot start the download of " + m_request.url;
        m_transfer.reset();
        closeFile();
        return false;
    }
    // Paired with one endTransfer, in finish or in stop; m_running tells stop whether it is still
    // owed.
    m_running = true;
    core::RunLoop::main().beginTransfer();
    return true;
}

// Runs at the first body bytes, or from finish when there was no body. The file is emptied only
// after the answer handler agrees, so a refusal leaves the kept bytes alone.
bool FileDownload::takeAnswer() {
    Transfer& transfer = *m_transfer;
    long status = 0;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    Answer answer;
    answer.status = status;
    if (status == 206) {
        const auto range = parseContentRange(transfer.contentRange);
        if (!range || range->first < 0) {
            transfer.refusal = "the server answered a range without a usable Content-Range (\"" +
                               transfer.contentRange.substr(0, 80) + "\")";
            return false;
        }
        // Bytes from 400 written behind 500 kept ones would corrupt the file without any error.
        if (range->first != m_request.offset) {
            transfer.refusal = "the server answered bytes from " + std::to_string(range->first) +
                               ", asked from " + std::to_string(m_request.offset);
            return false;
        }
        answer.total = range->total;
    } else if (status >= 200 && status <= 299) {
        curl_off_t length = -1;
        curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        answer.total = length >= 0 ? static_cast<std::int64_t>(length) : -1;
        // A full answer although a range was asked for: the kept bytes are replaced, not added to.
        answer.restarted = m_request.offset > 0;
    } else {
        transfer.refusal = "the server answered HTTP " + std::to_string(status);
        return false;
    }
    std::string refusal;
    if (m_answerHandler && !m_answerHandler(answer, refusal)) {
        transfer.refusal = refusal.empty() ? "the answer was refused" : refusal;
        return false;
    }
    if (answer.restarted) {
        struct stat info {};
        const bool regular = ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
        // Cutting does not move the write position: without the seek, writing would resume at the
        // old offset and leave a gap of zeros before it.
        if ((regular && ::ftruncate(m_fd, 0) != 0) || ::lseek(m_fd, 0, SEEK_SET) < 0) {
            transfer.writeError = "cannot start " + m_request.filePath + " over: " + std::strerror(errno);
            return false;
        }
        m_onDisk = 0;
    }
    transfer.answer = answer;
    transfer.answered = true;
    return true;
}

std::size_t FileDownload::write(const char* data, std::size_t bytes) {
    Transfer& transfer = *m_transfer;
    transfer.lastByte = wallSeconds();
    // Returning less than given ends the transfer with a write error; the reason is kept.
    if (!transfer.answered && !takeAnswer()) return 0;
    std::size_t done = 0;
    // One write may take only part of the data, so the rest is offered again; an interrupted call
    // is simply repeated.
    while (done < bytes) {
        const ssize_t wrote = ::write(m_fd, data + done, bytes - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            transfer.writeError = "cannot write " + m_request.filePath + ": " +
                                  (wrote < 0 ? std::strerror(errno) : "nothing written");
            // Counts the part that did reach the file, so m_onDisk stays true after a failure.
            m_onDisk += static_cast<std::int64_t>(done);
            return 0;
        }
        done += static_cast<std::size_t>(wrote);
    }
    m_onDisk += static_cast<std::int64_t>(bytes);
    if (m_bytesHandler) m_bytesHandler(m_onDisk);
    return bytes;
}

void FileDownload::finish(int curlResult) {
    Transfer& transfer = *m_transfer;
    Outcome outcome;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &outcome.status);
    const auto result = static_cast<CURLcode>(curlResult);
    // The most specific reason wins: a refusal, a failed write or a stall says more than libcurl's
    // code.
    if (!transfer.refusal.empty()) {
        outcome.error = transfer.refusal;
    } else if (!transfer.writeError.empty()) {
        outcome.error = transfer.writeError;
    } else if (transfer.stalled) {
        outcome.error = "no byte came for " + secondsText(m_request.stallTimeout) + " s";
    } else if (result == CURLE_PARTIAL_FILE) {
        outcome.error = "the connection ended before the whole answer came";
    } else if (result != CURLE_OK) {
        outcome.error = curl_easy_strerror(result);
    } else if (!transfer.answered) {
        // An answer without a body: an empty file, or a range past its end.
        const auto range = parseContentRange(transfer.contentRange);
        // With 500 bytes kept, a 416 giving a total of 500 means nothing is missing: the download
        // succeeds without asking the answer handler.
        if (outcome.status == 416 && m_request.offset > 0 && range && range->total == m_request.offset) {
            transfer.answer.total = range->total;
            transfer.answered = true;
        } else if (!takeAnswer()) {
            outcome.error = !transfer.refusal.empty() ? transfer.refusal : transfer.writeError;
        }
    }
    outcome.total = transfer.answer.total;
    // A complete file is on the disk itself before anyone is told, so that a record naming it as
    // finished never outlives its bytes.
    struct stat info {};
    if (outcome.error.empty() && ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode) && ::fdatasync(m_fd) != 0)
        outcome.error = "cannot flush " + m_request.filePath + ": " + std::strerror(errno);
    outcome.ok = outcome.error.empty();
    // Unregister, then free the handle, then close. The transfer reference is dead after the
    // reset, and the lock and path are free before the handler runs.
    DownloadDriver::shared().remove(this);
    m_transfer.reset();
    closeFile();
    outcome.onDisk = m_onDisk;
    m_running = false;
    core::RunLoop::main().endTransfer();
    // A copy, so the handler can be replaced while it runs.
    auto handler = m_doneHandler;
    if (handler) handler(outcome);
}

// Harmless when repeated or never started, as each step checks its own state. The transfer goes
// first, so no callback can write to a closed file.
void FileDownload::stop() {
    if (m_transfer) {
        DownloadDriver::shared().remove(this);
        m_transfer.reset();
    }
    closeFile();
    if (m_running) {
        m_running = false;
        core::RunLoop::main().endTransfer();
    }
}

void FileDownload::closeFile() {
    if (m_fd < 0) return;
    ::close(m_fd); // also lets go of the lock
    m_fd = -1;
    // A start that failed before taking the path must not release another download's claim to it.
    if (m_pathTaken) pathsBeingWritten().erase(pathKey(m_request.filePath));
    m_pathTaken = false;
}

} // namespace net
