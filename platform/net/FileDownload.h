#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {

// One GET whose body goes straight into a file, with byte ranges and progress. Driven by the main run
// loop like HttpClient's requests (its own libcurl multi handle, so the two never wait on each other's
// handles), and counted as a transfer of the loop while it runs: settling does not wait for it, and a
// manual clock keeps to real time meanwhile.
//
// The file is opened when the download starts and locked against every other download, of this
// process or another: a second download of a file being written fails at once and leaves the first
// alone. With an offset the rest is asked for by a byte range and appended behind the first offset
// bytes; an answer of the whole file instead empties the file and writes it from the start. Without
// an offset the file is emptied and written from the start. Nothing is ever written to another path:
// a symbolic link in the place of the file is refused.
//
// Handlers run on the main loop's thread, inside its pass: they must not stop or destroy the download
// themselves (post that to the loop instead). None runs after stop() or the destructor.
class FileDownload {
public:
    struct Request {
        std::string url;
        std::string filePath;
        // Bytes of the file to keep; the rest is asked for from there. 0: the whole file.
        std::int64_t offset = 0;
        // No byte for this long, in real seconds, connecting included: the download fails.
        double stallTimeout = 60;
    };

    // How the server answered, before the first byte of the body reaches the file.
    struct Answer {
        long status = 0;
        // The whole file's size as the answer gives it; -1 when it does not say.
        std::int64_t total = -1;
        // The answer holds the whole file, not the asked range: the file starts over.
        bool restarted = false;
    };

    struct Outcome {
        bool ok = false;
        // Why the download failed, for logs and the user; empty on success.
        std::string error;
        long status = 0;
        // Bytes of the file now.
        std::int64_t onDisk = 0;
        // The whole file's size as the server gave it; -1 when it never said.
        std::int64_t total = -1;
    };

    // Returns whether to take the body; false fails the download before the file is touched.
    using AnswerHandler = std::function<bool(const Answer& answer, std::string& refusal)>;
    // The number of bytes in the file after each write.
    using BytesHandler = std::function<void(std::int64_t onDisk)>;
    using DoneHandler = std::function<void(const Outcome& outcome)>;

    explicit FileDownload(Request request);
    ~FileDownload();
    FileDownload(const FileDownload&) = delete;
    FileDownload& operator=(const FileDownload&) = delete;

    void setAnswerHandler(AnswerHandler handler) { m_answerHandler = std::move(handler); }
    void setBytesHandler(BytesHandler handler) { m_bytesHandler = std::move(handler); }
    void setDoneHandler(DoneHandler handler) { m_doneHandler = std::move(handler); }

    // Opens and locks the file and sends the request. False, with a message, when the file cannot be
    // opened or another download is writing it; nothing is sent then and the file is untouched.
    bool start(std::string& error);
    // Ends the transfer and closes the file before returning; no handler runs after it.
    void stop();

    bool running() const { return m_running; }
    std::int64_t onDisk() const { return m_onDisk; }

private:
    friend class DownloadDriver;
    struct Transfer;

    // Looks at the status and headers once the body starts; false refuses the answer.
    bool takeAnswer();
    std::size_t write(const char* data, std::size_t bytes);
    void finish(int curlResult);
    void closeFile();

    Request m_request;
    AnswerHandler m_answerHandler;
    BytesHandler m_bytesHandler;
    DoneHandler m_doneHandler;
    std::unique_ptr<Transfer> m_transfer;
    int m_fd = -1;
    bool m_pathTaken = false;
    bool m_running = false;
    std::int64_t m_onDisk = 0;
};

} // namespace net
