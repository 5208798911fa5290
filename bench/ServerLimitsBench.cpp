// The stand-in server under clients that abuse it, run as its own process so that its memory is its
// own: the peak and resident memory while many large bodies come at once, beside the peak of one such
// body alone; the peak while a body of 100 MB comes in chunks; and an honest request answered beside
// a crowd of slow clients, by turns with the same request to a second, quiet server (the plain peer).
// Usage: bench_server_limits VELTARO_SERVER [SLOW_CLIENTS [BODIES [ROUNDS]]]
#include "CurlTiming.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Answers anyone; the second refuses a form without its parameter text.
constexpr const char* kMethod = "/AppActionName.asmx/GetPublicLogin";
constexpr const char* kRefusingMethod = "/StudentWebService.asmx/GetUserMainInfo";

// One veltaro-server process on a port of its own choosing, ended with the object.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& program) {
        int output[2];
        if (::pipe(output) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        posix_spawn_file_actions_addclose(&actions, output[1]);
        // Every refusal is a line on its error output: thousands of them here.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {program.c_str(), "--port", "0", nullptr};
        if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        // "veltaro-server listening on http://127.0.0.1:PORT/"
        std::string line;
        char c = 0;
        while (line.find('\n') == std::string::npos && ::read(output[0], &c, 1) == 1)
            line += c;
        ::close(output[0]);
        const auto colon = line.rfind(':');
        if (colon != std::string::npos) m_port = std::atoi(line.c_str() + colon + 1);
    }
    ~ServerProcess() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    bool running() const { return m_pid > 0 && m_port > 0; }

    // "VmRSS" or "VmHWM" (the peak since the last resetPeak) in MiB.
    double mebibytes(const char* field) const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        const std::string key = std::string(field) + ":";
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
        return -1;
    }
    void resetPeak() const { std::ofstream("/proc/" + std::to_string(m_pid) + "/clear_refs") << "5"; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// A TCP connection to loopback, to send what a client library would not.
class Connection {
public:
    explicit Connection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        timeval wait{30, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    ~Connection() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool open() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    bool send(std::string_view bytes, int flags = 0) {
        while (m_fd >= 0 && !bytes.empty()) {
            const auto sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | flags);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return m_fd >= 0;
    }
    // The status code of the answer, or 0 when none came.
    int status() {
        std::string line;
        char c = 0;
        while (m_fd >= 0 && line.size() < 200 && ::recv(m_fd, &c, 1, 0) == 1 && c != '\n')
            line += c;
        return line.size() > 12 ? std::atoi(line.c_str() + 9) : 0;
    }
    // Reads until the server closes.
    void drain() {
        char buffer[4096];
        while (m_fd >= 0 && ::recv(m_fd, buffer, sizeof buffer, 0) > 0) {
        }
    }
    // Whether the server ended the connection (or answered on it).
    bool endedByServer() {
        char c = 0;
        const auto got = m_fd >= 0 ? ::recv(m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) : 0;
        return got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }

private:
    int m_fd = -1;
};

std::string head(const char* path, std::size_t length, const char* extra = "") {
    return std::string("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(length) +
           "\r\n\r\n";
}

// Milliseconds from connecting to the end of the answer of one honest request, or -1 without one.
double honestRequest(int port) {
    const auto start = Clock::now();
    Connection connection(port);
    if (!connection.send(head(kMethod, 0, "Connection: close\r\n")) || connection.status() != 200) return -1;
    connection.drain();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Posts one body on a connection of its own, sending while reading, so that an answer given before
// the body is all sent (a refusal) is read: the status, or 0 when the connection ended without one.
int postBody(int port, const std::string& request) {
    Connection connection(port);
    if (!connection.open()) return 0;
    std::size_t sent = 0;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < until) {
        pollfd ready{connection.fd(), POLLIN, 0};
        if (sent < request.size()) ready.events |= POLLOUT;
        if (::poll(&ready, 1, 1000) <= 0) continue;
        if (ready.revents & (POLLIN | POLLHUP | POLLERR)) return connection.status();
        const auto wrote = ::send(connection.fd(), request.data() + sent, request.size() - sent,
                                  MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return connection.status();
        if (wrote > 0) sent += static_cast<std::size_t>(wrote);
    }
    return 0;
}

// Bodies of 15 MB posted at once, each on a connection of its own, to a method that refuses each (its
// form holds no usable parameter text): the server's peak resident memory. The peer: one such body alone.
void concurrentBodies(const ServerProcess& server, int bodies, int rounds) {
    constexpr std::size_t kBody = 15 * 1000 * 1000;
    const std::string request = head(kRefusingMethod, kBody) + "Student=" + std::string(kBody - 8, 'a');
    std::vector<double> peaks, alonePeaks, seconds, aloneSeconds, residentBefore, residentAfter;
    int answered = 0, busy = 0, late = 0, other = 0;
    for (int round = 0; round < rounds; ++round) {
        residentBefore.push_back(server.mebibytes("VmRSS"));
        server.resetPeak();
        const auto aloneStart = Clock::now();
        postBody(server.port(), request);
        aloneSeconds.push_back(bench::secondsSince(aloneStart));
        alonePeaks.push_back(server.mebibytes("VmHWM"));

        server.resetPeak();
        std::vector<int> statuses(static_cast<std::size_t>(bodies));
        const auto start = Clock::now();
        std::vector<std::thread> clients;
        for (auto& status : statuses)
            clients.emplace_back([&server, &request, &status] { status = postBody(server.port(), request); });
        for (auto& client : clients)
            client.join();
        seconds.push_back(bench::secondsSince(start));
        peaks.push_back(server.mebibytes("VmHWM"));
        residentAfter.push_back(server.mebibytes("VmRSS"));
        for (const int status : statuses) {
            answered += status == 400 ? 1 : 0;
            busy += status == 503 ? 1 : 0;
            late += status == 408 ? 1 : 0;
            other += status != 400 && status != 503 && status != 408 ? 1 : 0;
        }
    }
    std::printf("%d bodies of 15 MB at once, %d rounds: %d answered by the method (400), %d refused for room "
                "(503), %d for their deadline (408), %d otherwise or not at all\n",
                bodies, rounds, answered, busy, late, other);
    std::printf("%-34s %s\n", "", "median (min to max)");
    std::printf("%-34s %s\n", "server's peak resident, all at once", bench::spread(peaks, "MiB").c_str());
    std::printf("%-34s %s\n", "the same, one such body alone", bench::spread(alonePeaks, "MiB").c_str());
    std::printf("%-34s %s\n", "resident before each round", bench::spread(residentBefore, "MiB").c_str());
    std::printf("%-34s %s\n", "resident after all at once", bench::spread(residentAfter, "MiB").c_str());
    std::printf("%-34s %s\n", "time to answer all at once", bench::spread(seconds, "s", 2).c_str());
    std::printf("%-34s %s\n", "time to answer one alone", bench::spread(aloneSeconds, "s", 2).c_str());
    std::printf("target: peak under 300 MiB; load average %s\n", bench::loadAverage().c_str());
}

// 100 MB in chunks of 1 MB, never ended, until the server stops taking them; the peak is measured
// from the resident memory before.
void chunkedBody(const ServerProcess& server) {
    const double before = server.mebibytes("VmRSS");
    server.resetPeak();
    Connection connection(server.port());
    connection.send(std::string("POST ") + kMethod +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\n\r\n");
    const std::string chunk = "100000\r\n" + std::string(1 << 20, 'a') + "\r\n";
    int sent = 0;
    const auto start = Clock::now();
    while (sent < 100 && connection.send(chunk))
        ++sent;
    // The old server read everything: end the body so that it answers.
    if (sent == 100) connection.send("0\r\n\r\n");
    const int status = connection.status();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("100 MB in chunks: answered %d after %.2f s, %d MB taken by the server or its socket "
                "buffers; resident %.1f MiB before, peak %.1f MiB (+%.1f MiB)\n",
                status, seconds, sent, before, server.mebibytes("VmHWM"), server.mebibytes("VmHWM") - before);
}

// Slow clients each holding a connection open with part of a request, a byte a second, as long as the
// server lets them (connecting again when it drops them), while honest requests go by turns to this
// server and to a quiet one.
void slowClients(const ServerProcess& crowded, const ServerProcess& quiet, int slowCount, int rounds) {
    const std::string start = std::string("POST ") + kMethod + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::vector<std::unique_ptr<Connection>> slow;
    int reconnects = 0;
    std::mutex mutex;
    auto connect = [&](std::unique_ptr<Connection>& connection) {
        connection = std::make_unique<Connection>(crowded.port());
        connection->send(start);
    };
    slow.resize(static_cast<std::size_t>(slowCount));
    for (auto& connection : slow)
        connect(connection);
    std::atomic<bool> done{false};
    std::thread drip([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::lock_guard lock(mutex);
            for (auto& connection : slow) {
                if (connection->endedByServer() || !connection->send("a", MSG_DONTWAIT)) {
                    connect(connection);
                    ++reconnects;
                }
            }
        }
    });
    // Let the crowd settle on the server first.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::vector<double> crowdedTimes, quietTimes;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        const double c = honestRequest(crowded.port());
        const double q = honestRequest(quiet.port());
        if (c < 0 || q < 0) ++failures;
        if (c >= 0) crowdedTimes.push_back(c);
        if (q >= 0) quietTimes.push_back(q);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    done = true;
    drip.join();
    std::printf("%d slow clients (a byte a second; %d connected again after the server dropped them), "
                "%d rounds by turns, %d failed\n",
                slowCount, reconnects, rounds, failures);
    if (crowdedTimes.empty() || quietTimes.empty()) return;
    std::sort(crowdedTimes.begin(), crowdedTimes.end());
    std::sort(quietTimes.begin(), quietTimes.end());
    std::printf("honest request beside them  %s\n", bench::spread(crowdedTimes).c_str());
    std::printf("same request, quiet server  %s\n", bench::spread(quietTimes).c_str());
    std::printf("slowest beside them %.1f ms (target under 1000 ms); ratio of medians %.2f x\n",
                crowdedTimes.back(),
                crowdedTimes[crowdedTimes.size() / 2] / quietTimes[quietTimes.size() / 2]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_server_limits VELTARO_SERVER [SLOW_CLIENTS [BODIES [ROUNDS]]]\n");
        return 2;
    }
    const std::string program = argv[1];
    const int slowCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int bodies = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 15;
    {
        ServerProcess server(program);
        if (!server.running()) {
            std::fprintf(stderr, "the server did not start: %s\n", program.c_str());
            return 1;
        }
        concurrentBodies(server, bodies, 3);
        chunkedBody(server);
    }
    ServerProcess crowded(program);
    ServerProcess quiet(program);
    if (!crowded.running() || !quiet.running()) {
        std::fprintf(stderr, "the servers did not start: %s\n", program.c_str());
        return 1;
    }
    slowClients(crowded, quiet, slowCount, rounds);
    return 0;
}
