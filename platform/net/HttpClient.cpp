#include "platform/net/HttpClient.h"

#include "platform/core/RunLoop.h"
#include "platform/net/CurlTransfer.h"

#include <curl/curl.h>

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace net {

struct HttpClient::Job {
    std::unique_ptr<CurlTransfer> transfer;
    Completion completion;
};

namespace {

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

} // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The main loop must outlive the client, which it drives.
    auto& loop = core::RunLoop::main();
    CurlTransfer::initialiseLibrary();
    m_multi = curl_multi_init();
    loop.addSource(this);
}

HttpClient::~HttpClient() {
    core::RunLoop::main().removeSource(this);
    abandonRequests();
    std::lock_guard lock(m_mutex);
    if (m_multi) curl_multi_cleanup(multiOf(m_multi));
}

void HttpClient::abandonRequests() {
    std::map<void*, std::unique_ptr<Job>> running;
    std::deque<std::unique_ptr<Job>> queued;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [handle, job] : m_running)
            curl_multi_remove_handle(multiOf(m_multi), handle);
        running.swap(m_running);
        queued.swap(m_queue);
    }
    // Requests still running or never started end their activity without a reply: nobody is left
    // to hear it.
    auto& loop = core::RunLoop::main();
    for (std::size_t i = 0; i < running.size() + queued.size(); ++i) {
        --m_inFlight;
        loop.endActivity();
    }
    // Outside the lock: what a completion holds may send or end requests as it goes.
}

void HttpClient::send(HttpRequest request, Completion completion) {
    auto job = std::make_unique<Job>();
    job->transfer = std::make_unique<CurlTransfer>(request);
    job->completion = std::move(completion);
    auto& loop = core::RunLoop::main();
    loop.beginActivity();
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        ++m_inFlight;
    }
    // Outside the lock: the loop wakes sources while holding its own.
    loop.wake();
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

void HttpClient::closeIdleConnections(double wallTimeout) {
    auto& loop = core::RunLoop::main();
    loop.runUntil([this] { return !isBusy(); }, wallTimeout);
    std::lock_guard lock(m_mutex);
    if (!m_running.empty() || !m_queue.empty()) return;
    // A fresh multi handle drops the connection cache of the old one.
    if (m_multi) curl_multi_cleanup(multiOf(m_multi));
    m_multi = curl_multi_init();
}

bool HttpClient::perform() {
    std::vector<std::pair<std::unique_ptr<Job>, CURLcode>> finished;
    bool started = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty() && m_running.empty()) return false;
        CURLM* multi = multiOf(m_multi);
        while (!m_queue.empty()) {
            std::unique_ptr<Job> job = std::move(m_queue.front());
            m_queue.pop_front();
            CURL* handle = job->transfer->handle();
            if (!multi || !handle || curl_multi_add_handle(multi, handle) != CURLM_OK) {
                finished.emplace_back(std::move(job), CURLE_FAILED_INIT);
                continue;
            }
            m_running.emplace(handle, std::move(job));
            started = true;
        }
        if (multi && !m_running.empty()) {
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto found = m_running.find(message->easy_handle);
                if (found == m_running.end()) continue;
                CURLcode result = message->data.result;
                curl_multi_remove_handle(multi, message->easy_handle);
                finished.emplace_back(std::move(found->second), result);
                m_running.erase(found);
            }
        }
    }
    // Completions run outside the lock: they may send the next request.
    auto& loop = core::RunLoop::main();
    for (auto& [job, result] : finished) {
        HttpResponse response = job->transfer->finish(result);
        job->transfer.reset();
        if (job->completion) job->completion(response);
        --m_inFlight;
        loop.endActivity();
    }
    return started || !finished.empty();
}

void HttpClient::wait(double seconds) {
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(m_mutex);
        multi = multiOf(m_multi);
    }
    if (!multi) return;
    // The multi handle is only replaced on the loop's thread, which is the one waiting here.
    const double ms = std::ceil(std::min(seconds, 3600.0) * 1000);
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::max(1.0, ms)), nullptr);
}

void HttpClient::wake() {
    std::lock_guard lock(m_mutex);
    if (m_multi) curl_multi_wakeup(multiOf(m_multi));
}

} // namespace net
