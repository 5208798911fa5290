// The stores of the home with 10,000 entries: the user defaults (a binary property list) and a
// download list (a keyed archive of item dictionaries), each written to disk and read back.
#include "client/Video/DWDownloadItems.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kItems = 10'000;

// A private home for the run, removed at the end.
class BenchHome {
public:
    BenchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltaro-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_root = pattern;
        core::Sandbox::setRoot(m_root);
        // Nothing here reads the log back.
        core::setLogKept(false);
    }
    ~BenchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::string m_root;
};

BenchHome& home() {
    static BenchHome home;
    return home;
}

void fillDefaults() {
    auto& defaults = core::UserDefaults::standard();
    for (int i = 0; i < kItems; ++i)
        defaults.setObject(core::Value("第" + std::to_string(i) + "题的答案"), "answer" + std::to_string(i));
}

void userDefaultsWrite(benchmark::State& state) {
    home();
    fillDefaults();
    auto& defaults = core::UserDefaults::standard();
    long long round = 0;
    for (auto _ : state) {
        // A changed value, so every round really writes the file.
        defaults.setObject(core::Value(++round), "answer0");
        if (!defaults.synchronize()) state.SkipWithError("the user defaults were not written");
    }
}

void userDefaultsRead(benchmark::State& state) {
    home();
    fillDefaults();
    auto& defaults = core::UserDefaults::standard();
    defaults.synchronize();
    for (auto _ : state) {
        defaults.reload();
        benchmark::DoNotOptimize(defaults.stringForKey("answer9999"));
    }
}

DWDownloadItems downloadList(int first = 0, int count = kItems) {
    auto items = std::make_shared<DWDownloadItems::ItemArray>();
    const std::string documents = core::Sandbox::documents();
    for (int i = first; i < first + count; ++i) {
        auto item = std::make_shared<DWDownloadItem>();
        item->setVideoId("C7F3A1B2D4E5" + std::to_string(100000 + i));
        item->setTitleStr("第" + std::to_string(i + 1) + "讲 会计要素与会计等式");
        item->setSectionStr("初级会计实务-第一章");
        item->setDefinition("高清");
        item->setVideoPath(documents + "/" + *item->videoId() + ".pcm");
        item->setVideoFileSize(52'428'800);
        item->setVideoDownloadProgress(0.5f);
        item->setVideoDownloadStatus(kVideoDownloadPaused);
        items->push_back(item);
    }
    DWDownloadItems list;
    list.setItems(items);
    return list;
}

// One list of state.range(0) records: 10,000, and 100,000 to show the cost grows with the list alone.
void downloadListWrite(benchmark::State& state) {
    home();
    DWDownloadItems list = downloadList(0, static_cast<int>(state.range(0)));
    // Written once before the timing: every round then finds the same list on disk, as a resignation
    // after a run that changed nothing does (downloadListWriteChanged writes a changed one).
    list.writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    for (auto _ : state)
        if (!list.writeToPlistFile(DWDownloadItems::kDownloadingFileName))
            state.SkipWithError("the list was not written");
}

// A list that changed since it was stored, as after an addition, a finish or a deletion: one record's
// progress moves each round, so every round writes and flushes the file.
void downloadListWriteChanged(benchmark::State& state) {
    home();
    DWDownloadItems list = downloadList();
    float progress = 0;
    for (auto _ : state) {
        progress = progress < 0.99f ? progress + 0.01f : 0;
        list.items()->front()->setVideoDownloadProgress(progress);
        if (!list.writeToPlistFile(DWDownloadItems::kDownloadingFileName))
            state.SkipWithError("the list was not written");
    }
}

void downloadListRead(benchmark::State& state) {
    home();
    const auto count = static_cast<std::size_t>(state.range(0));
    downloadList(0, static_cast<int>(count)).writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    for (auto _ : state) {
        DWDownloadItems list(DWDownloadItems::kDownloadingFileName);
        if (list.items()->size() != count) state.SkipWithError("the list did not read back whole");
    }
}

// Both lists as the application stores them when it resigns and reads them when it becomes active:
// 10,000 records waiting or paused and 10,000 finished ones.
void bothListsWrite(benchmark::State& state) {
    home();
    DWDownloadItems downloading = downloadList();
    DWDownloadItems finished = downloadList(kItems);
    for (auto& item : *finished.items())
        item->setVideoDownloadStatus(kVideoDownloadFinished);
    for (auto _ : state)
        if (!downloading.writeToPlistFile(DWDownloadItems::kDownloadingFileName) ||
            !finished.writeToPlistFile(DWDownloadItems::kFinishedFileName))
            state.SkipWithError("the lists were not written");
}

void bothListsRead(benchmark::State& state) {
    home();
    downloadList().writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    downloadList(kItems).writeToPlistFile(DWDownloadItems::kFinishedFileName);
    for (auto _ : state) {
        DWDownloadItems downloading(DWDownloadItems::kDownloadingFileName);
        DWDownloadItems finished(DWDownloadItems::kFinishedFileName);
        if (downloading.items()->size() != kItems || finished.items()->size() != kItems)
            state.SkipWithError("the lists did not read back whole");
    }
}

} // namespace

BENCHMARK(userDefaultsWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(userDefaultsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(downloadListWrite)->Arg(kItems)->Arg(10 * kItems)->Unit(benchmark::kMillisecond);
BENCHMARK(downloadListWriteChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(downloadListRead)->Arg(kItems)->Arg(10 * kItems)->Unit(benchmark::kMillisecond);
BENCHMARK(bothListsWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(bothListsRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
