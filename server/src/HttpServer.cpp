#include "HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace server {

namespace {

// The most of a request's head (its request line and headers) read. The library reads a line of the
// head to its end before it weighs it against its own limits (8 KB a line), so a line that never ends
// would be held whole, beside the budget of bodies; past this the head is cut short instead.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// Runs each task at once on the thread that hands it over: the library's task for a connection only
// hands its socket to process_and_close_socket.
class AtOnce final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> task) override { task(); }
    void shutdown() override {}
};

// Whether `socket` has `events` within `timeout`, waiting through signals.
bool waitFor(int socket, short events, std::chrono::milliseconds timeout) {
    pollfd ready{socket, events, 0};
    int got = 0;
    do {
        got = ::poll(&ready, 1, static_cast<int>(timeout.count()));
    } while (got < 0 && errno == EINTR);
    return got > 0;
}

void addressOf(int socket, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int got = peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                         : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    if (got != 0) return;
    char host[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
        port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &in.sin6_addr, host, sizeof host);
        port = ntohs(in.sin6_port);
    }
    ip = host;
}

// A connection's socket as the library reads and writes it: reads wait at most the read time-out for a
// byte, writes the write time-out for room, and bytes read ahead are kept for the next request of the
// connection. While a request's head is read, no more than kMaxHeadBytes of it are handed over.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int socket, std::chrono::milliseconds readTimeout,
                     std::chrono::milliseconds writeTimeout)
        : m_socket(socket), m_readTimeout(readTimeout), m_writeTimeout(writeTimeout) {}

    // Whether a request's first byte is there (or the connection ended) within `timeout`.
    bool awaitRequest(std::chrono::milliseconds timeout) const {
        return m_start < m_end || waitFor(m_socket, POLLIN, timeout);
    }

    // From a request's first byte until the library has its head.
    void beginHead() {
        m_headLeft = kMaxHeadBytes;
        m_inHead = true;
        m_headCut = false;
    }
    void endHead() { m_inHead = false; }

    bool is_readable() const override { return awaitRequest(m_readTimeout); }
    bool is_writable() const override {
        if (!waitFor(m_socket, POLLOUT, m_writeTimeout)) return false;
        // A peer that closed its end takes no answer.
        if (!waitFor(m_socket, POLLIN, std::chrono::milliseconds(0))) return true;
        char byte = 0;
        return ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
    ssize_t read(char* into, size_t size) override {
        if (m_inHead) {
            // A head past the cap ends its line there, a line too long for the library, which refuses
            // it (414 for the request line, 400 for a header) and reads nothing more of it.
            if (m_headLeft == 0) {
                if (m_headCut) return -1;
                m_headCut = true;
                *into = '\n';
                return 1;
            }
            size = std::min(size, m_headLeft);
        }
        if (m_start == m_end) {
            if (!is_readable()) return -1;
            ssize_t got = 0;
            do {
                got = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return got;
            m_start = 0;
            m_end = static_cast<std::size_t>(got);
        }
        const std::size_t taken = std::min(size, m_end - m_start);
        std::memcpy(into, m_buffer.data() + m_start, taken);
        m_start += taken;
        if (m_inHead) m_headLeft -= taken;
        return static_cast<ssize_t>(taken);
    }
    ssize_t write(const char* from, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent = 0;
        do {
            sent = ::send(m_socket, from, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(m_socket, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(m_socket, false, ip, port);
    }
    socket_t socket() const override { return m_socket; }

private:
    const int m_socket;
    const std::chrono::milliseconds m_readTimeout;
    const std::chrono::milliseconds m_writeTimeout;
    std::array<char, 16384> m_buffer{};
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    bool m_inHead = false;
    bool m_headCut = false;
    std::size_t m_headLeft = 0;
};

std::chrono::milliseconds timeout(time_t seconds, time_t microseconds) {
    return std::chrono::seconds(seconds) +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::microseconds(microseconds));
}

} // namespace

HttpServer::HttpServer(std::size_t idleWorkers, std::size_t maxWorkers, std::chrono::milliseconds deadline,
                       std::function<void(const std::string&)> refused)
    : m_connections(
          idleWorkers, maxWorkers, deadline, [this](int socket) { serve(socket); }, std::move(refused)) {
    new_task_queue = [] { return new AtOnce; };
}

HttpServer::~HttpServer() {
    m_connections.shutdown();
}

bool HttpServer::process_and_close_socket(socket_t socket) {
    m_connections.adopt(socket);
    return true;
}

void HttpServer::serve(int socket) {
    ConnectionStream stream(socket, timeout(read_timeout_sec_, read_timeout_usec_),
                            timeout(write_timeout_sec_, write_timeout_usec_));
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (!stream.awaitRequest(std::chrono::seconds(keep_alive_timeout_sec_))) return;
        stream.beginHead();
        bool closed = false;
        const auto headRead = [this, &stream](httplib::Request& request) {
            stream.endHead();
            if (m_setup) m_setup(request);
        };
        if (!process_request(stream, left == 1, closed, headRead) || closed ||
            RequestDeadlines::endingOnThisThread())
            return;
    }
}

} // namespace server
