// One request round trip through the base request manager (form, transfer driven by the main loop,
// reply parsing, completion), side by side with a bare libcurl request sending the same bytes, both
// against the stand-in server at VELTARO_BASE_URL (scripts/bench starts one). Both keep their connection
// open from one request to the next. Usage: bench_round_trip [ROUNDS] [REQUESTS_PER_BATCH]
#include "bench/CurlTiming.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/RunLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr const char* kPath = "AppActionName.asmx/GetPublicLogin";

std::string baseUrl() {
    const char* url = std::getenv("VELTARO_BASE_URL");
    return url ? url : "";
}

// The application's side: the base request manager, its transfer driven by the main run loop.
class ManagerSide {
public:
    ManagerSide() { MHBaseManager::setServiceBaseAddress(baseUrl()); }
    bool roundTrip() {
        bool done = false;
        bool ok = false;
        VTHTTPManager::sharedInstance()->postWithPath(
            kPath, std::nullopt, false,
            [&](const net::RequestOperation&, const core::Value&) { done = ok = true; },
            [&](const net::RequestOperation&, const net::Error&) { done = true; });
        core::RunLoop::main().runUntil([&] { return done; }, 10);
        return ok;
    }
};

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The plain peer: one libcurl handle sending the manager's request, header for header, on its reused
// connection.
class CurlSide {
public:
    CurlSide() : m_curl(curl_easy_init()), m_url(baseUrl() + kPath) {
        m_headers =
            curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_curl, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_USERAGENT, "Veltaro");
        curl_easy_setopt(m_curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, discard);
    }
    ~CurlSide() {
        curl_easy_cleanup(m_curl);
        curl_slist_free_all(m_headers);
    }
    CurlSide(const CurlSide&) = delete;
    CurlSide& operator=(const CurlSide&) = delete;
    bool roundTrip() { return curl_easy_perform(m_curl) == CURLE_OK; }

private:
    CURL* m_curl;
    std::string m_url;
    curl_slist* m_headers = nullptr;
};

// One batch of round trips timed as a whole: microseconds per request, -1 when one failed.
double batchMicroseconds(const std::function<bool()>& roundTrip, int requests) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < requests; ++i)
        if (!roundTrip()) return -1;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           requests;
}

} // namespace

int main(int argc, char** argv) {
    if (baseUrl().empty()) {
        std::fprintf(stderr, "VELTARO_BASE_URL is not set\n");
        return 2;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int requests = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    ManagerSide manager;
    CurlSide curl;
    // One untimed request each first, so neither pays for connecting in the timed part.
    if (!manager.roundTrip() || !curl.roundTrip()) {
        std::fprintf(stderr, "the request failed\n");
        return 1;
    }
    // Rounds of a batch of each side by turns, the side that goes first changing every round; the ratio
    // of each round's two batches.
    const auto paired = bench::byTurns(
        rounds, [&] { return batchMicroseconds([&] { return manager.roundTrip(); }, requests); },
        [&] { return batchMicroseconds([&] { return curl.roundTrip(); }, requests); });
    if (!paired) {
        std::fprintf(stderr, "the request failed\n");
        return 1;
    }
    std::printf("round trip, per request, batches of %d\n", requests);
    paired->print("request manager", "bare libcurl, reused connection", "us", "<= 1.15");
    return 0;
}
