// The stores of the home with 10,000 entries: the user defaults (a binary property list) and a
// download list (a keyed archive of item dictionaries), each written to disk and read back; the list with
// 100,000 records too, to show that its cost grows with the list alone. Each benchmark is repeated
// (9 times unless --benchmark_repetitions says otherwise), the repetitions of all of them interleaved at
// random so that whatever else the machine does weighs on all alike; each prints its median with its
// spread and every repetition's figure, and the lists their ratio of 100,000 to 10,000 records.
#include "client/Video/DWDownloadItems.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// The page faults of the timed loop, per iteration: memory the system hands out afresh, which on a
// virtual machine may cost more than the work done in it.
class FaultCount {
public:
    explicit FaultCount(benchmark::State& state) : m_state(state), m_start(faults()) {}
    ~FaultCount() {
        m_state.counters["faults"] =
            benchmark::Counter(static_cast<double>(faults() - m_start), benchmark::Counter::kAvgIterations);
    }
    FaultCount(const FaultCount&) = delete;
    FaultCount& operator=(const FaultCount&) = delete;

private:
    static long faults() {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    }
    benchmark::State& m_state;
    long m_start;
};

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
    FaultCount faults(state);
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
    FaultCount faults(state);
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

// A list of state.range(0) records that changed since it was stored, as after an addition, a finish or a
// deletion: one record's progress moves each round, so every round lays out, writes and flushes the file.
void downloadListWrite(benchmark::State& state) {
    home();
    DWDownloadItems list = downloadList(0, static_cast<int>(state.range(0)));
    float progress = 0;
    FaultCount faults(state);
    for (auto _ : state) {
        progress = progress < 0.99f ? progress + 0.01f : 0;
        list.items()->front()->setVideoDownloadProgress(progress);
        if (!list.writeToPlistFile(DWDownloadItems::kDownloadingFileName))
            state.SkipWithError("the list was not written");
    }
}

// The same list written again unchanged, as a resignation after a run that changed nothing: the file on
// disk is found to hold the same bytes and is left alone.
void downloadListWriteUnchanged(benchmark::State& state) {
    home();
    DWDownloadItems list = downloadList(0, static_cast<int>(state.range(0)));
    list.writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    FaultCount faults(state);
    for (auto _ : state)
        if (!list.writeToPlistFile(DWDownloadItems::kDownloadingFileName))
            state.SkipWithError("the list was not written");
}

void downloadListRead(benchmark::State& state) {
    home();
    const auto count = static_cast<std::size_t>(state.range(0));
    downloadList(0, static_cast<int>(count)).writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    FaultCount faults(state);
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
    FaultCount faults(state);
    for (auto _ : state)
        if (!downloading.writeToPlistFile(DWDownloadItems::kDownloadingFileName) ||
            !finished.writeToPlistFile(DWDownloadItems::kFinishedFileName))
            state.SkipWithError("the lists were not written");
}

void bothListsRead(benchmark::State& state) {
    home();
    downloadList().writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    downloadList(kItems).writeToPlistFile(DWDownloadItems::kFinishedFileName);
    FaultCount faults(state);
    for (auto _ : state) {
        DWDownloadItems downloading(DWDownloadItems::kDownloadingFileName);
        DWDownloadItems finished(DWDownloadItems::kFinishedFileName);
        if (downloading.items()->size() != kItems || finished.items()->size() != kItems)
            state.SkipWithError("the lists did not read back whole");
    }
}

// The console's table of medians once all have run, then each benchmark's spread over its repetitions and the
// download lists' ratios of 100,000 records to 10,000. A list's first write or read in the process lays it
// out in memory the system maps afresh, page by page; later ones find that memory in place. Where repetitions
// of both kinds were seen, each kind is given apart too.
class SpreadReporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only.
    SpreadReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const auto faults = run.counters.find("faults");
                m_runs[run.run_name.str()].push_back(
                    Figure{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(),
                           faults == run.counters.end() ? 0.0 : faults->second.value});
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians.push_back(run);
            }
        }
    }

    // Real time, which the targets are set in, then the processor's time of this process, which the
    // other programs of a busy machine sway less.
    void Finalize() override {
        // The medians in one table, in the order of their names, whatever order the repetitions ran in.
        std::sort(m_medians.begin(), m_medians.end(),
                  [](const Run& a, const Run& b) { return a.run_name.str() < b.run_name.str(); });
        if (!m_medians.empty()) ConsoleReporter::ReportRuns(m_medians);
        ConsoleReporter::Finalize();
        for (const bool real : {true, false}) {
            auto figureOf = [real](const Figure& figure) { return real ? figure.real : figure.cpu; };
            std::printf("\n%-36s %s\n", real ? "benchmark (real time, ms)" : "benchmark (processor time, ms)",
                        "median (min to max): every repetition");
            for (const auto& [name, figures] : m_runs) {
                std::vector<double> values = select(figures, figureOf, Kind::All);
                std::string all;
                for (double value : values)
                    all += " " + number(value);
                std::printf("%-36s %s (%s to %s):%s\n", name.c_str(), number(median(values)).c_str(),
                            number(values.front()).c_str(), number(values.back()).c_str(), all.c_str());
            }
            for (const char* list : {"downloadListWrite", "downloadListWriteUnchanged", "downloadListRead"}) {
                const auto shorter = m_runs.find(std::string(list) + "/10000");
                const auto longer = m_runs.find(std::string(list) + "/100000");
                if (shorter == m_runs.end() || longer == m_runs.end()) continue;
                const std::string label = std::string(list) + " 100,000";
                std::printf("%-36s %.1f x the 10,000 figure%s\n", label.c_str(),
                            median(select(longer->second, figureOf, Kind::All)) /
                                median(select(shorter->second, figureOf, Kind::All)),
                            real ? " (target <= 11)" : "");
                const auto inPlace = select(longer->second, figureOf, Kind::InPlace);
                const auto shorterInPlace = select(shorter->second, figureOf, Kind::InPlace);
                if (inPlace.size() < longer->second.size() && !inPlace.empty() && !shorterInPlace.empty())
                    std::printf("%-36s %.1f x, memory in place on both sides\n", "",
                                median(inPlace) / median(shorterInPlace));
            }
        }
        std::printf("\n%-36s %s\n", "memory mapped afresh",
                    "repetitions: median real / processor time, page faults per run");
        for (const auto& [name, figures] : m_runs) {
            const auto afresh = select(
                figures, [](const Figure& f) { return f.real; }, Kind::Afresh);
            if (afresh.empty()) continue;
            const auto cpu = select(
                figures, [](const Figure& f) { return f.cpu; }, Kind::Afresh);
            const auto faults = select(
                figures, [](const Figure& f) { return f.faults; }, Kind::Afresh);
            const auto inPlace = select(
                figures, [](const Figure& f) { return f.real; }, Kind::InPlace);
            std::printf("%-36s %zu of %zu: %s / %s ms, %.0f faults; in place %s ms\n", name.c_str(),
                        afresh.size(), figures.size(), number(median(afresh)).c_str(),
                        number(median(cpu)).c_str(), median(faults),
                        inPlace.empty() ? "-" : number(median(inPlace)).c_str());
        }
    }

private:
    struct Figure {
        double real;
        double cpu;
        double faults; // page faults per iteration
    };
    // A repetition whose iterations took this many page faults each laid its memory out afresh: one that
    // finds its memory in place takes none, or a stray few.
    static constexpr double kAfreshFaults = 100;
    enum class Kind { All, InPlace, Afresh };

    // The figures of the repetitions of one kind, sorted.
    template <class Of>
    static std::vector<double> select(const std::vector<Figure>& figures, Of of, Kind kind) {
        std::vector<double> values;
        for (const Figure& figure : figures) {
            const bool afresh = figure.faults >= kAfreshFaults;
            if (kind == Kind::All || (kind == Kind::Afresh) == afresh) values.push_back(of(figure));
        }
        std::sort(values.begin(), values.end());
        return values;
    }
    static double median(const std::vector<double>& sorted) { return sorted[sorted.size() / 2]; }
    static std::string number(double figure) {
        char text[32];
        std::snprintf(text, sizeof text, figure < 10 ? "%.2f" : "%.1f", figure);
        return text;
    }

    std::vector<Run> m_medians;
    std::map<std::string, std::vector<Figure>> m_runs;
};

} // namespace

BENCHMARK(userDefaultsWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(userDefaultsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(downloadListWrite)->Arg(kItems)->Arg(10 * kItems)->Unit(benchmark::kMillisecond);
BENCHMARK(downloadListWriteUnchanged)->Arg(kItems)->Arg(10 * kItems)->Unit(benchmark::kMillisecond);
BENCHMARK(downloadListRead)->Arg(kItems)->Arg(10 * kItems)->Unit(benchmark::kMillisecond);
BENCHMARK(bothListsWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(bothListsRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // 9 repetitions, interleaved at random, unless the command line sets its own.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* arg) {
            return std::string_view(arg).starts_with("--benchmark_repetitions");
        })) {
        args.push_back(repetitions.data());
        args.push_back(interleaved.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    SpreadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
