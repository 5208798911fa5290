// The stores of the home with 10,000 entries: the user defaults (a binary property list) and a
// download list (a keyed archive of item dictionaries), each written to disk and read back; the list with
// 100,000 records too, to show that its cost grows with the list alone. First, in processes of their own:
// a list's first write of a process (10,000 and 100,000 records by turns), and the memory a process holds
// after writing and reading a list of 100,000 records beside what it held before. Then each benchmark
// is repeated (9 times unless --benchmark_repetitions says otherwise), the repetitions of all of them
// interleaved at random so that whatever else the machine does weighs on all alike; each prints its
// median with its spread and every repetition's figure, and the lists their ratio of 100,000 to 10,000
// records: the writes of these are the later writes of the process. Last, a start's check of the files of
// 50 finished lessons of 3 MB, each read through for its digest or only looked at.
#include "client/Video/DWDownloadItems.h"
#include "CurlTiming.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/VideoFileChecks.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using bench::loadAverage;
using bench::spread;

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

// A start's check of the finished lessons' files (DWDownloadItems::mendAfterReading): 50 lessons of
// 3 MB each (a sealed media file of the video service's form), with the checks of an earlier start
// kept (state.range(0) = 1: each file only looked at) or not (0: each read through for its digest, as
// at a first start or for files that changed).
void finishedFilesChecked(benchmark::State& state) {
    home();
    constexpr int kLessons = 50;
    constexpr int kSeconds = 2500; // 3 MB at 1,200 bytes a second
    const std::string documents = core::Sandbox::documents();
    DWDownloadItems finished;
    for (int i = 0; i < kLessons; ++i) {
        char id[33];
        std::snprintf(id, sizeof id, "C7F3A1B2D4E5F60718293A4B5C6D%04d", i);
        core::MediaHeader header;
        header.duration = kSeconds;
        header.quality = 20;
        header.length = kSeconds * core::mediaBytesPerSecond(header.quality);
        header.sealed = true;
        header.videoId = id;
        header.digest = core::mediaPayloadDigest(id, header.quality, header.length);
        std::string bytes = *header.encode();
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(header.length));
        for (std::int64_t offset = 0; offset < header.length; ++offset)
            bytes[at + static_cast<std::size_t>(offset)] =
                static_cast<char>(core::mediaPayloadByte(id, header.quality, offset));
        core::toggleMediaSeal(id, 0, bytes.data() + at, bytes.size() - at);
        auto item = std::make_shared<DWDownloadItem>();
        item->setVideoId(std::string(id));
        item->setTitleStr("第" + std::to_string(i + 1) + "讲 会计要素与会计等式");
        item->setSectionStr("初级会计实务-第一章");
        item->setVideoPath(documents + "/" + id + ".pcm");
        item->setVideoFileSize(static_cast<std::int64_t>(bytes.size()));
        item->setVideoDownloadStatus(kVideoDownloadFinished);
        if (!core::writeFileAtomically(*item->videoPath(), bytes)) state.SkipWithError("no video file");
        finished.items()->push_back(item);
    }
    finished.writeToPlistFile(DWDownloadItems::kFinishedFileName);
    DWDownloadItems().writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    // Files are taken as unchanged only once they have been left alone for a while.
    std::this_thread::sleep_for(
        std::chrono::duration<double>(services::VideoFileChecks::kSettledSeconds + 0.5));
    const std::string checks = *core::Sandbox::libraryPath(DWDownloadItems::kVideoChecksFileName);
    core::removeFile(checks);
    const bool kept = state.range(0) == 1;
    if (kept) {
        DWDownloadItems downloading(DWDownloadItems::kDownloadingFileName);
        DWDownloadItems read(DWDownloadItems::kFinishedFileName);
        DWDownloadItems::mendAfterReading(downloading, read);
    }
    for (auto _ : state) {
        if (!kept) core::removeFile(checks);
        DWDownloadItems downloading(DWDownloadItems::kDownloadingFileName);
        DWDownloadItems read(DWDownloadItems::kFinishedFileName);
        DWDownloadItems::mendAfterReading(downloading, read);
        if (read.items()->size() != kLessons) state.SkipWithError("a lesson was not found whole");
    }
    for (const auto& item : *finished.items())
        core::removeFile(*item->videoPath());
}

// ---- In processes of their own ----

// A list's first write of the process, in milliseconds, on standard output.
int firstWriteChild(int count) {
    home();
    DWDownloadItems list = downloadList(0, count);
    const auto start = std::chrono::steady_clock::now();
    if (!list.writeToPlistFile(DWDownloadItems::kDownloadingFileName)) return 1;
    std::printf("%.3f\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

// The heap's bytes in use as the C library counts them, and the process's resident bytes.
struct Held {
    double heap;
    double resident;
};

Held heldNow() {
    const struct mallinfo2 heap = ::mallinfo2();
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return {static_cast<double>(heap.uordblks + heap.hblkhd),
            static_cast<double>(resident) * ::getpagesize()};
}

// What the process holds more than before, in MiB, after a list of 100,000 records is written and after
// it is read back as well (the records read let go), on standard output: heap, then resident, each pair.
int memoryChild() {
    home();
    DWDownloadItems list = downloadList(0, 10 * kItems);
    const Held before = heldNow();
    if (!list.writeToPlistFile(DWDownloadItems::kDownloadingFileName)) return 1;
    const Held written = heldNow();
    {
        DWDownloadItems read(DWDownloadItems::kDownloadingFileName);
        if (read.items()->size() != list.items()->size()) return 1;
    }
    const Held read = heldNow();
    constexpr double kMiB = 1 << 20;
    std::printf("%.1f %.1f %.1f %.1f\n", (written.heap - before.heap) / kMiB,
                (written.resident - before.resident) / kMiB, (read.heap - before.heap) / kMiB,
                (read.resident - before.resident) / kMiB);
    return 0;
}

// The figures one run of this program in a mode of its own prints; nothing when it failed.
std::vector<double> childFigures(const std::vector<std::string>& args) {
    int output[2];
    if (::pipe(output) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        std::vector<char*> argv{const_cast<char*>("/proc/self/exe")};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<double> figures;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t used = 0;
        try {
            figures.push_back(std::stod(text.substr(at), &used));
        } catch (const std::exception&) {
            break;
        }
        at += used;
    }
    return figures;
}

// The first write of a process, 10,000 and 100,000 records by turns, the side going first changing each
// round; then the memory held after a long list, in three processes.
void reportFirstWritesAndMemory(int rounds) {
    std::vector<double> shorter, longer, ratios;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> s, l;
        for (int turn = 0; turn < 2; ++turn) {
            if ((round + turn) % 2 == 0)
                s = childFigures({"--first-write", std::to_string(kItems)});
            else
                l = childFigures({"--first-write", std::to_string(10 * kItems)});
        }
        if (s.empty() || l.empty()) {
            ++failures;
            continue;
        }
        shorter.push_back(s[0]);
        longer.push_back(l[0]);
        ratios.push_back(l[0] / s[0]);
    }
    std::printf("%-40s %s\n", "first write of a process (ms)", "median (min to max)");
    std::printf("%-40s %s\n", "downloadListFirstWrite/10000", spread(shorter, "ms").c_str());
    std::printf("%-40s %s\n", "downloadListFirstWrite/100000", spread(longer, "ms").c_str());
    std::printf("%-40s %s, round by round (target <= 11)\n", "downloadListFirstWrite 100,000",
                spread(ratios, "x", 2).c_str());
    std::vector<double> heapWritten, residentWritten, heapRead, residentRead;
    for (int run = 0; run < 3; ++run) {
        const auto held = childFigures({"--memory"});
        if (held.size() != 4) {
            ++failures;
            continue;
        }
        heapWritten.push_back(held[0]);
        residentWritten.push_back(held[1]);
        heapRead.push_back(held[2]);
        residentRead.push_back(held[3]);
    }
    std::printf("\n%-40s %s\n", "memory held after 100,000 records (MiB)",
                "more than before: heap in use / resident (target <= 20)");
    std::printf("%-40s %s / %s\n", "written", spread(heapWritten, "MiB").c_str(),
                spread(residentWritten, "MiB").c_str());
    std::printf("%-40s %s / %s\n", "written and read", spread(heapRead, "MiB").c_str(),
                spread(residentRead, "MiB").c_str());
    std::printf("%-40s %d failed, load average %s\n\n", "", failures, loadAverage().c_str());
}

// The console's table of medians once all have run, then each benchmark's spread over its repetitions and the
// download lists' ratios of 100,000 records to 10,000. A list whose working memory was given back after the
// list before it lays itself out in memory the system maps afresh, page by page; one that finds the memory
// of the list before in place takes no faults. Where repetitions of both kinds were seen, each kind is
// given apart too.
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
BENCHMARK(finishedFilesChecked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--first-write") return firstWriteChild(std::atoi(argv[2]));
    if (argc == 2 && std::string_view(argv[1]) == "--memory") return memoryChild();
    reportFirstWritesAndMemory(9);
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
