// One request round trip through the base request manager (form, worker thread, reply parsing, hand-over
// to the main loop), side by side with a bare libcurl request on one reused connection, both against the
// stand-in server at VELTARO_BASE_URL (scripts/bench starts one).
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/RunLoop.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kPath = "AppActionName.asmx/GetPublicLogin";

std::string baseUrl() {
    const char* url = std::getenv("VELTARO_BASE_URL");
    return url ? url : "";
}

void managerRoundTrip(benchmark::State& state) {
    if (baseUrl().empty()) return state.SkipWithError("VELTARO_BASE_URL is not set");
    MHBaseManager::setServiceBaseAddress(baseUrl());
    auto manager = VTHTTPManager::sharedInstance();
    auto& loop = core::RunLoop::main();
    for (auto _ : state) {
        bool done = false;
        bool ok = false;
        manager->postWithPath(
            kPath, std::nullopt, false,
            [&](const net::RequestOperation&, const core::Value&) { done = ok = true; },
            [&](const net::RequestOperation&, const net::Error&) { done = true; });
        loop.runUntil([&] { return done; }, 10);
        if (!ok) return state.SkipWithError("the request failed");
    }
}

size_t discard(char*, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->clear();
    return size * count;
}

void bareCurlRoundTrip(benchmark::State& state) {
    if (baseUrl().empty()) return state.SkipWithError("VELTARO_BASE_URL is not set");
    CURL* curl = curl_easy_init();
    std::string url = baseUrl() + kPath;
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        if (curl_easy_perform(curl) != CURLE_OK) {
            state.SkipWithError("the request failed");
            break;
        }
    }
    curl_easy_cleanup(curl);
}

} // namespace

BENCHMARK(managerRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bareCurlRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
