#include "platform/net/HttpClient.h"

#include "platform/core/RunLoop.h"
#include "platform/net/CurlTransfer.h"

#include <curl/curl.h>

#include <map>

namespace net {

struct HttpClient::Job {
    std::unique_ptr<CurlTransfer> transfer;
    Completion completion;
};

namespace {

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

// Hands a finished response to the main loop; the activity ends only after the completion is
// queued there, so a settling loop never sees a gap between the two.
void deliver(HttpClient::Completion completion, HttpResponse response) {
    auto& loop = core::RunLoop::main();
    loop.post([completion = std::move(completion), response = std::move(response)] {
        if (completion) completion(response);
    });
    loop.endActivity();
}

} // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The main loop must outlive the client, whose worker posts to it until it is joined.
    core::RunLoop::main();
    CurlTransfer::initialiseLibrary();
    m_multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_closed.notify_all();
    }
    wakeWorker();
    if (m_worker.joinable()) m_worker.join();
    // Requests that never ran end their activity without a reply: nobody is left to hear it.
    for (std::size_t i = 0; i < m_queue.size(); ++i)
        core::RunLoop::main().endActivity();
    m_queue.clear();
    if (m_multi) curl_multi_cleanup(multiOf(m_multi));
}

void HttpClient::send(HttpRequest request, Completion completion) {
    auto job = std::make_unique<Job>();
    job->transfer = std::make_unique<CurlTransfer>(request);
    job->completion = std::move(completion);
    core::RunLoop::main().beginActivity();
    std::lock_guard lock(m_mutex);
    if (!m_multi) {
        deliver(std::move(job->completion), job->transfer->finish(CURLE_FAILED_INIT));
        return;
    }
    m_queue.push_back(std::move(job));
    startWorkerLocked();
    curl_multi_wakeup(multiOf(m_multi));
}

void HttpClient::get(const std::string& url, Completion completion) {
    HttpRequest request;
    request.url = url;
    send(std::move(request), std::move(completion));
}

void HttpClient::postForm(const std::string& url, FormFields form, Completion completion) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = url;
    request.form = std::move(form);
    send(std::move(request), std::move(completion));
}

void HttpClient::startWorkerLocked() {
    if (m_worker.joinable() || m_stopping) return;
    m_worker = std::thread([this] { work(); });
}

void HttpClient::wakeWorker() {
    std::lock_guard lock(m_mutex);
    if (m_multi) curl_multi_wakeup(multiOf(m_multi));
}

void HttpClient::closeIdleConnections(double wallTimeout) {
    std::unique_lock lock(m_mutex);
    if (!m_worker.joinable()) return;
    unsigned long ticket = ++m_closeRequests;
    if (m_multi) curl_multi_wakeup(multiOf(m_multi));
    m_closed.wait_for(lock, std::chrono::duration<double>(wallTimeout),
                      [&] { return m_closesDone >= ticket || m_stopping; });
}

void HttpClient::work() {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Job>> running;

    for (;;) {
        std::deque<std::unique_ptr<Job>> incoming;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
            // A fresh multi handle drops the connection cache of the old one.
            if (m_closeRequests > m_closesDone && running.empty()) {
                curl_multi_cleanup(multiOf(m_multi));
                m_multi = curl_multi_init();
                m_closesDone = m_closeRequests;
                m_closed.notify_all();
            }
            multi = multiOf(m_multi);
            incoming.swap(m_queue);
        }
        if (!multi) {
            for (auto& job : incoming)
                deliver(std::move(job->completion), job->transfer->finish(CURLE_FAILED_INIT));
            break;
        }
        for (auto& job : incoming) {
            CURL* handle = job->transfer->handle();
            if (!handle || curl_multi_add_handle(multi, handle) != CURLM_OK) {
                deliver(std::move(job->completion), job->transfer->finish(CURLE_FAILED_INIT));
                continue;
            }
            running.emplace(handle, std::move(job));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = running.find(message->easy_handle);
            if (found == running.end()) continue;
            CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            std::unique_ptr<Job> job = std::move(found->second);
            running.erase(found);
            deliver(std::move(job->completion), job->transfer->finish(result));
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Shutting down (or out of memory): transfers still running are abandoned.
    for (auto& [handle, job] : running) {
        curl_multi_remove_handle(multi, handle);
        core::RunLoop::main().endActivity();
    }
}

} // namespace net
