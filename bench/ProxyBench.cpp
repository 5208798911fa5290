// The playback proxy serving a downloaded lesson of 16 MiB, unsealing it on the way, beside curl reading
// the same file from the disk itself (a file:// address). Each side is one curl process, timed by
// curl's own clock from the start of its transfer to its end; the two take turns, round after round,
// the side that goes first changing every round. Prints both medians with their spread, and the ratio
// of the two figures of each round with its spread.
//
// Then the same beside the floor of any answer over loopback: a plain sender of as many bytes from
// memory, so that what the transport takes is told apart from what the proxy adds.
//
// Then clients that ask for the lesson and never read it, as many as the proxy holds at once: how long
// after the last of them connected the player's request is answered (its status line; the proxy drops
// a client that takes nothing for 10 s), and how long a request made after that takes to be answered.
//
// Usage: bench_proxy [ROUNDS [transfer|stalled]]
#include "bench/CurlTiming.h"
#include "platform/core/MediaContainer.h"
#include "platform/services/PlaybackProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kVideo = "C9D8E7F6A5B4C3D2E1F0A9B8C7D6E503";
constexpr std::int64_t kLessonBytes = 16 << 20;
// What the player waits for at most in the round of stalled clients.
constexpr double kLongestWait = 40;
constexpr int kStalledRounds = 3;

// A sealed lesson of the best quality, as the downloader leaves it in Documents.
bool writeLesson(const std::string& path) {
    constexpr int kQuality = 30;
    std::string payload(static_cast<std::size_t>(kLessonBytes), '\0');
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] =
            static_cast<char>(core::mediaPayloadByte(kVideo, kQuality, static_cast<std::int64_t>(i)));
    core::MediaDigest digest;
    digest.update(payload.data(), payload.size());
    core::MediaHeader header;
    header.quality = kQuality;
    header.length = kLessonBytes;
    header.duration = static_cast<int>(kLessonBytes / core::mediaBytesPerSecond(kQuality));
    header.sealed = true;
    header.digest = digest.hex();
    header.videoId = kVideo;
    core::toggleMediaSeal(kVideo, 0, payload.data(), payload.size());
    std::ofstream file(path, std::ios::binary);
    file << header.encode().value() << payload;
    return static_cast<bool>(file.flush());
}

// A connection to the proxy that sends a request for the lesson; `reads` false: it never reads, and
// takes in as little as the system lets it.
class Client {
public:
    Client(int port, const std::string& request, bool reads) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!reads) {
            const int bytes = 1;
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(request.size())) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Client() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return m_fd >= 0; }
    // Whether the first bytes of an answer came within `seconds`.
    bool answeredWithin(double seconds) {
        pollfd in{m_fd, POLLIN, 0};
        char byte = 0;
        return m_fd >= 0 && ::poll(&in, 1, static_cast<int>(seconds * 1000)) > 0 &&
               ::recv(m_fd, &byte, 1, 0) == 1;
    }

private:
    int m_fd = -1;
};

// The floor of any answer over loopback: a listener that sends the same number of bytes from memory,
// in pieces as large as the proxy's, with nothing to read or open. Serves until stopped.
class PlainSender {
public:
    explicit PlainSender(std::size_t bytes) : m_body(bytes, 'x') {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~PlainSender() {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listener);
    }
    PlainSender(const PlainSender&) = delete;
    PlainSender& operator=(const PlainSender&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    void serve() {
        for (int client; (client = ::accept(m_listener, nullptr, nullptr)) >= 0; ::close(client)) {
            char head[4096];
            if (::recv(client, head, sizeof head, 0) <= 0) continue;
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_body.size()) +
                                       "\r\nConnection: close\r\n\r\n";
            bool sending = ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL) > 0;
            for (std::size_t at = 0; sending && at < m_body.size();) {
                const ssize_t sent =
                    ::send(client, m_body.data() + at, std::min<std::size_t>(256 * 1024, m_body.size() - at),
                           MSG_NOSIGNAL);
                sending = sent > 0;
                at += sending ? static_cast<std::size_t>(sent) : 0;
            }
        }
    }

    std::string m_body;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

bool transfer(int rounds, const std::string& throughProxy, const std::string& file) {
    const auto paired = bench::byTurns(
        rounds, [&] { return bench::curlTransferMilliseconds(throughProxy); },
        [&] { return bench::curlTransferMilliseconds("file://" + file); });
    if (!paired) {
        std::fprintf(stderr, "a transfer failed\n");
        return false;
    }
    paired->print("proxy, .pcm unsealed (curl's transfer)", "curl reading the file (its transfer)", "ms",
                  "<= 1.5 x");
    const PlainSender plain(static_cast<std::size_t>(std::filesystem::file_size(file)));
    const auto floor = bench::byTurns(
        rounds, [&] { return bench::curlTransferMilliseconds(throughProxy); },
        [&] { return bench::curlTransferMilliseconds(plain.address()); });
    if (!floor) {
        std::fprintf(stderr, "a transfer failed\n");
        return false;
    }
    floor->print("proxy, .pcm unsealed (curl's transfer)", "plain loopback sender (curl's transfer)", "ms");
    return true;
}

bool stalled(int port, const std::string& request) {
    std::vector<double> answered, after;
    for (int round = 0; round < kStalledRounds; ++round) {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < services::PlaybackProxy::Limits{}.maxConnections; ++i)
            clients.push_back(std::make_unique<Client>(port, request, false));
        const auto lastConnected = std::chrono::steady_clock::now();
        Client player(port, request, true);
        if (!player.connected() ||
            !std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->connected(); })) {
            std::fprintf(stderr, "a client could not connect\n");
            return false;
        }
        if (!player.answeredWithin(kLongestWait)) {
            std::printf("32 stalled: the player's request not answered within %.0f s of the last of them\n",
                        kLongestWait);
            return true;
        }
        answered.push_back(bench::secondsSince(lastConnected));
        const auto asked = std::chrono::steady_clock::now();
        Client next(port, request, true);
        if (!next.answeredWithin(kLongestWait)) {
            std::printf("a request after the deadline not answered within %.0f s\n", kLongestWait);
            return true;
        }
        after.push_back(bench::millisecondsSince(asked));
    }
    std::printf("%-40s %s\n", "", "median (min to max)");
    std::printf("%-40s %s  target <= 11 s\n", "32 stalled: player answered after",
                bench::spread(answered, "s", 2).c_str());
    std::printf("%-40s %s\n", "then a new request answered after", bench::spread(after, "ms", 2).c_str());
    std::printf("%-40s %d rounds, load average %s\n", "", kStalledRounds, bench::loadAverage().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string part = argc > 2 ? argv[2] : "";
    const auto folder =
        std::filesystem::temp_directory_path() / ("veltaro-proxy-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "lesson.pcm").string();
    if (!writeLesson(file)) {
        std::fprintf(stderr, "the lesson could not be written\n");
        return 1;
    }
    services::PlaybackProxy proxy(0, {"", folder.string()});
    if (!proxy.start()) {
        std::fprintf(stderr, "the proxy did not start\n");
        return 1;
    }
    const std::string throughProxy =
        services::PlaybackProxy::playAddress(proxy.listenPort(), "file://" + file);
    std::printf("lesson of %lld bytes\n", static_cast<long long>(std::filesystem::file_size(file)));
    const std::string request =
        "GET " + throughProxy.substr(throughProxy.find("/play")) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const bool done = (part == "stalled" || transfer(rounds, throughProxy, file)) &&
                      (part == "transfer" || stalled(proxy.listenPort(), request));
    proxy.stop();
    std::filesystem::remove_all(folder);
    return done ? 0 : 1;
}
