// The playback proxy under a flood of slow connections, as any local process could send them. The
// application (the shell, under the common limit of 1,024 descriptors, on a stand-in server of this
// process) first idles; then 1,100 connections to its proxy each send the start of a request head
// and a byte every two seconds after, each one cut off connecting again at once. Once the flood has
// built up (the application's descriptors no longer grow), the application idles again under it, then
// signs in and saves a new nickname through its screens.
//
// Prints the application's share of one core idle and under the flood (windows of 2 s: median, min
// to max), its descriptors and threads under the flood, and whether sign-in and save went through
// (the shell's checks and the server's request log) with the time they took.
//
// Usage: bench_proxy_flood VELTARO [CONNECTIONS [WINDOWS]]
#include "CurlTiming.h"
#include "server/SchoolServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::secondsSince;
using bench::spread;

constexpr int kApplicationDescriptors = 1024;
constexpr double kDripSeconds = 2;
constexpr double kWindowSeconds = 2;
constexpr double kSteadySeconds = 4;
constexpr double kLongestBuildUp = 60;

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The shell at its prompt, fed lines through a pipe (so that `wait` is real time), its output read
// back.
class Application {
public:
    Application(const std::string& veltaro, const std::vector<std::string>& options) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{veltaro};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, veltaro.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        ::fcntl(m_out, F_SETFL, O_NONBLOCK);
        // The common limit of descriptors, for the whole life of the process.
        const rlimit limit{kApplicationDescriptors, kApplicationDescriptors};
        if (m_pid > 0) ::prlimit(m_pid, RLIMIT_NOFILE, &limit, nullptr);
    }
    ~Application() {
        if (m_pid > 0) {
            send("quit");
            for (int i = 0; i < 100 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
                ::usleep(50000);
            if (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
            }
        }
        if (m_in >= 0) ::close(m_in);
        if (m_out >= 0) ::close(m_out);
    }

    bool running() const { return m_pid > 0 && ::kill(m_pid, 0) == 0; }
    void send(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] auto written = ::write(m_in, text.data(), text.size());
    }
    // Reads what the shell printed; true once `text` has appeared in the output since `from`.
    bool printed(const std::string& text, std::size_t from = 0) {
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_out, buffer, sizeof buffer)) > 0;)
            m_output.append(buffer, static_cast<std::size_t>(got));
        return m_output.find(text, from) != std::string::npos;
    }
    const std::string& output() const { return m_output; }

    // User and system time of the process, in seconds.
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int i = 0; i < 13 && fields >> field; ++i)
            if (i >= 11) ticks += std::atol(field.c_str()); // utime, stime
        return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    int descriptors() const {
        int count = 0;
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd", error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error))
            ++count;
        return count;
    }
    int threads() const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
        return 0;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_output;
};

// Connections to the proxy that never finish their request heads: each sends the start of one, then
// a byte every few seconds; one that the proxy closes is opened again at once.
class Flood {
public:
    Flood(int port, int count) : m_port(port), m_slots(static_cast<std::size_t>(count)) {}
    ~Flood() {
        for (auto& slot : m_slots)
            if (slot.fd >= 0) ::close(slot.fd);
    }

    // Keeps the flood up for a while.
    void keepUp(double seconds) {
        const auto start = Clock::now();
        do {
            pass();
            ::usleep(20000);
        } while (secondsSince(start) < seconds);
    }
    int reconnects() const { return m_reconnects; }

private:
    struct Slot {
        int fd = -1;
        bool started = false;
        double nextDrip = 0;
    };

    void pass() {
        const double now = secondsSince(m_start);
        std::vector<pollfd> fds;
        for (auto& slot : m_slots) {
            if (slot.fd < 0) connect(slot, now);
            fds.push_back({slot.fd, POLLIN, 0});
        }
        ::poll(fds.data(), fds.size(), 0);
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            Slot& slot = m_slots[i];
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                // An answer (408) or the end: this one is done with; it comes back on the next pass.
                ::close(slot.fd);
                slot = {};
                ++m_reconnects;
                continue;
            }
            static const std::string kStart = "GET /play?url=file%3A%2F%2F%2Fflood.pcm HTTP/1.1\r\nX-Slow: ";
            if (!slot.started) {
                slot.started = ::send(slot.fd, kStart.data(), kStart.size(), MSG_NOSIGNAL) > 0;
            } else if (now >= slot.nextDrip) {
                [[maybe_unused]] auto sent = ::send(slot.fd, "a", 1, MSG_NOSIGNAL);
                slot.nextDrip = now + kDripSeconds;
            }
        }
    }
    void connect(Slot& slot, double now) {
        slot.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        ::connect(slot.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Spread over the drip period, so that bytes come all the time.
        slot.nextDrip = now + kDripSeconds * static_cast<double>(std::rand() % 1000) / 1000;
    }

    int m_port;
    std::vector<Slot> m_slots;
    Clock::time_point m_start = Clock::now();
    int m_reconnects = 0;
};

// Shares of a core used by the application in consecutive windows, while `during` runs for each.
template <typename During>
std::vector<double> coreShares(const Application& application, int windows, During during) {
    std::vector<double> shares;
    for (int i = 0; i < windows; ++i) {
        const double before = application.cpuSeconds();
        const auto start = Clock::now();
        during(kWindowSeconds);
        shares.push_back((application.cpuSeconds() - before) / secondsSince(start) * 100);
    }
    return shares;
}

// Waits for the shell to have run every line sent so far.
bool settled(Application& application, const std::string& mark, double seconds, Flood* flood = nullptr) {
    const std::size_t from = application.output().size();
    application.send("defaults " + mark);
    const auto start = Clock::now();
    while (!application.printed(mark + "=", from)) {
        if (secondsSince(start) > seconds || !application.running()) return false;
        if (flood)
            flood->keepUp(0.05);
        else
            ::usleep(50000);
    }
    return true;
}

int requestsTo(const server::SchoolServer& school, const std::string& path) {
    int count = 0;
    for (const auto& entry : school.requestLog())
        count += entry.path == path && entry.refusal.empty();
    return count;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s VELTARO [CONNECTIONS [WINDOWS]]\n", argv[0]);
        return 2;
    }
    const std::string veltaro = argv[1];
    const int connections = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1100;
    const int windows = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    // The flood itself needs more descriptors than the application may have.
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    own.rlim_cur = own.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &own);

    server::SchoolServer school;
    if (!school.start()) {
        std::fprintf(stderr, "the stand-in server did not start: %s\n", school.lastError().c_str());
        return 1;
    }
    char homePattern[] = "/tmp/veltaro-flood-home-XXXXXX";
    const std::string home = ::mkdtemp(homePattern) ? homePattern : "";
    const int proxyPort = freePort();
    int status = 0;
    {
        Application application(veltaro, {"--base-url", school.baseUrl(), "--home", home, "--proxy-port",
                                          std::to_string(proxyPort)});
        if (!settled(application, "started", 30)) {
            std::fprintf(stderr, "the application did not start\n");
            return 1;
        }
        const auto idle = coreShares(application, windows, [](double seconds) { ::usleep(seconds * 1e6); });

        // The flood builds up until the application's descriptors have stopped growing for a few
        // seconds: connections beyond the listen backlog come in as their clients try again.
        Flood flood(proxyPort, connections);
        const auto floodStart = Clock::now();
        int grownTo = application.descriptors();
        for (auto grownAt = Clock::now();
             secondsSince(grownAt) < kSteadySeconds && secondsSince(floodStart) < kLongestBuildUp;) {
            flood.keepUp(1);
            if (const int now = application.descriptors(); now > grownTo) {
                grownTo = now;
                grownAt = Clock::now();
            }
        }
        const double builtUp = secondsSince(floodStart);
        const auto flooded = coreShares(application, windows, [&](double seconds) { flood.keepUp(seconds); });
        const int descriptors = application.descriptors();
        const int threads = application.threads();

        // Signs in and saves a nickname through the screens, the flood going on.
        const std::size_t from = application.output().size();
        const auto start = Clock::now();
        for (const char* line :
             {"press intro1@2x.png", "tap 我的", "press my_course.png", "tap 手机号/用户名", "type zhangsan",
              "tap 密码", "type 123456", "tap 登录", "wait 1", "press set.png", "wait 1", "tap 小张同学",
              "tap 小张同学", "erase", "type 学霸小张", "tap 保存", "waitfor 学霸小张 5"})
            application.send(line);
        const bool done = settled(application, "saved", 120, &flood);
        const double took = secondsSince(start);
        const bool clean = done && application.output().find("error:", from) == std::string::npos;
        const int signIns = requestsTo(school, "StudentWebService.asmx/CheckLoginTwo");
        const int saves = requestsTo(school, "StudentWebService.asmx/SetUserNickName");

        std::printf("%d slow connections to the proxy, the application under a limit of %d descriptors\n",
                    connections, kApplicationDescriptors);
        std::printf("%-44s %s\n", "share of a core, idle", spread(idle, "%").c_str());
        std::printf("%-44s %s\n", "share of a core, under the flood", spread(flooded, "%").c_str());
        std::printf("%-44s %.0f s\n", "the flood built up in", builtUp);
        std::printf("%-44s %d descriptors, %d threads\n", "the application under the flood", descriptors,
                    threads);
        std::printf("%-44s %d\n", "connections the proxy ended (opened again)", flood.reconnects());
        std::printf("%-44s %s in %.1f s (sign-in requests %d, nickname saves %d)\n",
                    "signed in and saved a nickname meanwhile",
                    clean && signIns > 0 && saves > 0 ? "yes" : "NO", took, signIns, saves);
        if (!clean) {
            const std::string tail = application.output().substr(from);
            std::fprintf(stderr, "%s\n", tail.substr(tail.size() > 2000 ? tail.size() - 2000 : 0).c_str());
            status = 1;
        }
    }
    school.stop();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
