#pragma once

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace net {

class CurlTransfer;

// The HTTP client: requests run on one worker thread through libcurl, which keeps connections to
// a host open for the next request. Completions are posted to the main run loop, never delivered
// inside the call that sent the request, and every request counts as activity of the main loop
// until its completion is posted, so settling the loop waits for replies.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // The client the application shares.
    static HttpClient& shared();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request, Completion completion);
    void get(const std::string& url, Completion completion);
    void postForm(const std::string& url, FormFields form, Completion completion);

    // Closes the connections kept open for reuse once no request is running, and waits (at most
    // wallTimeout real seconds) until that is done. A server can then stop without waiting for
    // idle connections to time out.
    void closeIdleConnections(double wallTimeout = 10);

private:
    struct Job;

    void startWorkerLocked();
    void work();
    void wakeWorker();

    std::mutex m_mutex;
    std::condition_variable m_closed;
    std::deque<std::unique_ptr<Job>> m_queue;
    bool m_stopping = false;
    unsigned long m_closeRequests = 0;
    unsigned long m_closesDone = 0;
    void* m_multi = nullptr;
    std::thread m_worker;
};

} // namespace net
