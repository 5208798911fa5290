// One request round trip through the base request manager (form, transfer driven by the main loop,
// reply parsing, completion), side by side with a bare libcurl request sending the same bytes, both against the
// stand-in server at VELTARO_BASE_URL (scripts/bench starts one). Both keep their connection open from
// one request to the next and make one untimed request first, so neither pays for connecting in the
// timed part; each runs in several repetitions and the ratio is taken between the medians.
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/RunLoop.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
    auto roundTrip = [&] {
        bool done = false;
        bool ok = false;
        manager->postWithPath(
            kPath, std::nullopt, false,
            [&](const net::RequestOperation&, const core::Value&) { done = ok = true; },
            [&](const net::RequestOperation&, const net::Error&) { done = true; });
        loop.runUntil([&] { return done; }, 10);
        return ok;
    };
    if (!roundTrip()) return state.SkipWithError("the request failed");
    for (auto _ : state) {
        if (!roundTrip()) return state.SkipWithError("the request failed");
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
    // The manager's request, header for header.
    curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Veltaro");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    bool ok = curl_easy_perform(curl) == CURLE_OK;
    if (!ok) state.SkipWithError("the request failed");
    for (auto _ : state) {
        if (!ok) break;
        if (curl_easy_perform(curl) != CURLE_OK) {
            state.SkipWithError("the request failed");
            break;
        }
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
}

// The console table, then the ratio of the two medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double manager = m_medians["managerRoundTrip"];
        double bare = m_medians["bareCurlRoundTrip"];
        if (manager > 0 && bare > 0)
            std::printf("ratio of the medians, manager / bare libcurl: %.2f (target <= 1.3)\n",
                        manager / bare);
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

BENCHMARK(managerRoundTrip)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly();
BENCHMARK(bareCurlRoundTrip)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
