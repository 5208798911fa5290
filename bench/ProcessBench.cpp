// Whole-process figures of the shell: cold start (process start to the first root screen, then exit)
// side by side with a curl process sending the same switch request, and the peak memory of the shell
// after walking every built screen. Usage: bench_process VELTARO BASE_URL WALK_SCRIPT [RUNS]
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    long peakKilobytes = 0;
    int status = -1;
};

Run spawnAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string writeScript(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / "veltaro-bench-start.vsh";
    std::ofstream(path) << text;
    return path.string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s VELTARO BASE_URL WALK_SCRIPT [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string veltaro = argv[1];
    const std::string baseUrl = argv[2];
    const std::string walk = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 15;

    // The script runs once the launch has settled, that is once the switch reply built the first root.
    const std::string start = writeScript("screen\n");
    std::vector<double> shell, curl;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        Run s = spawnAndWait({veltaro, "--base-url", baseUrl, "--script", start});
        Run c = spawnAndWait({"curl", "-s", "-o", "/dev/null", "-X", "POST", "-d", "",
                              baseUrl + "AppActionName.asmx/GetPublicLogin"});
        failures += s.status != 0 || c.status != 0;
        shell.push_back(s.seconds * 1000);
        curl.push_back(c.seconds * 1000);
    }
    Run walked = spawnAndWait({veltaro, "--base-url", baseUrl, "--script", walk});

    std::printf("%-34s %12s\n", "measure (median of runs)", "value");
    std::printf("%-34s %9.1f ms\n", "cold start, veltaro", median(shell));
    std::printf("%-34s %9.1f ms\n", "same request, curl process", median(curl));
    std::printf("%-34s %10.2f x\n", "ratio (target <= 1.5)", median(shell) / median(curl));
    std::printf("%-34s %9.1f MB%s\n", "peak memory after the walk", walked.peakKilobytes / 1024.0,
                walked.status == 0 ? "" : "  (the walk script failed)");
    std::printf("%-34s %12d\n", "failed runs", failures);
    std::filesystem::remove(start);
    return failures == 0 && walked.status == 0 ? 0 : 1;
}
