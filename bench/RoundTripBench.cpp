// One request round trip through the base request manager (form, transfer driven by the main loop,
// reply parsing, completion), side by side with a bare libcurl request sending the same bytes, both
// against the stand-in server at VELTARO_BASE_URL (scripts/bench starts one). Both keep their connection
// open from one request to the next. Usage: bench_round_trip [ROUNDS] [REQUESTS_PER_BATCH]
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/RunLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// Rounds of the two sides by turns, so that whatever else the machine does weighs on both alike: in
// each round a batch of manager round trips, then a batch of bare libcurl ones, each batch timed as a
// whole. Prints both medians per request with their spread and the ratio of the medians.
double batchMicroseconds(const std::function<bool()>& roundTrip, int requests) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < requests; ++i)
        if (!roundTrip()) return -1;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           requests;
}

std::string spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%7.1f us (%.1f to %.1f)", values[values.size() / 2], values.front(),
                  values.back());
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (baseUrl().empty()) {
        std::fprintf(stderr, "VELTARO_BASE_URL is not set\n");
        return 2;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const int requests = argc > 2 ? std::atoi(argv[2]) : 200;
    ManagerSide manager;
    CurlSide curl;
    // One untimed request each first, so neither pays for connecting in the timed part.
    if (!manager.roundTrip() || !curl.roundTrip()) {
        std::fprintf(stderr, "the request failed\n");
        return 1;
    }
    std::vector<double> managerTimes, curlTimes;
    for (int round = 0; round < rounds; ++round) {
        const double m = batchMicroseconds([&] { return manager.roundTrip(); }, requests);
        const double c = batchMicroseconds([&] { return curl.roundTrip(); }, requests);
        if (m < 0 || c < 0) {
            std::fprintf(stderr, "the request failed\n");
            return 1;
        }
        managerTimes.push_back(m);
        curlTimes.push_back(c);
    }
    std::printf("%-40s %s\n", "round trip, per request", "median (min to max)");
    std::printf("%-40s %s\n", "request manager", spread(managerTimes).c_str());
    std::printf("%-40s %s\n", "bare libcurl, reused connection", spread(curlTimes).c_str());
    std::sort(managerTimes.begin(), managerTimes.end());
    std::sort(curlTimes.begin(), curlTimes.end());
    std::printf("%-40s %10.2f x (target <= 1.15)\n", "ratio of the medians",
                managerTimes[managerTimes.size() / 2] / curlTimes[curlTimes.size() / 2]);
    return 0;
}
