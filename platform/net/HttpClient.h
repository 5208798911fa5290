#pragma once

#include "platform/core/RunLoopSource.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace net {

class CurlTransfer;

// The HTTP client: requests run through libcurl, which keeps connections to a host open for the
// next request. The main run loop drives the transfers itself: on each pass it lets them move on and
// hands finished ones to their completions, and when it has nothing else to do it waits for their
// sockets. Completions thus run on the main loop, never inside the call that sent the request, and
// every request counts as activity of the main loop until its completion has run, so settling the
// loop waits for replies. send() is safe from any thread; transfers only progress while the main
// loop runs.
class HttpClient : private core::RunLoopSource {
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

    // Closes the connections kept open for reuse. Requests still running are first run to their end
    // on the main loop (at most wallTimeout real seconds). A server can then stop without waiting
    // for idle connections to time out. Called on the main loop's thread.
    void closeIdleConnections(double wallTimeout = 10);
    // Drops every request still running or waiting to start: its completion never runs, and what it
    // holds is let go now. For the end of the application that sent them, when nobody is left to hear
    // the replies. Called on the main loop's thread.
    void abandonRequests();

private:
    struct Job;

    bool perform() override;
    bool isBusy() const override { return m_inFlight.load() > 0; }
    void wait(double seconds) override;
    void wake() override;

    // Guards the queue and the multi handle, which the main loop uses and other threads wake.
    mutable std::mutex m_mutex;
    std::deque<std::unique_ptr<Job>> m_queue;
    std::map<void*, std::unique_ptr<Job>> m_running;
    std::atomic<int> m_inFlight{0};
    void* m_multi = nullptr;
};

} // namespace net
