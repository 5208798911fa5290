#include "RequestDeadlines.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

namespace server {

struct RequestDeadlines::Watch {
    RequestDeadlines* owner = nullptr;
    int socket = -1; // the connection's, closed only once it is no longer watched
    bool armed = false;
    bool refused = false;
    bool closeAfterAnswer = false;
    Clock::time_point deadline;
};

namespace {

thread_local RequestDeadlines::Watch* t_watch = nullptr;

// How long a worker past the idle ones waits for a connection before it ends.
constexpr auto kIdleEnd = std::chrono::seconds(30);
// How long bytes of a refused request are taken and dropped after its answer, at most and once they
// pause.
constexpr auto kLingerAfterRefusal = std::chrono::milliseconds(1000);
constexpr auto kLingerIdle = std::chrono::milliseconds(100);
// How much of a new connection's bytes is looked at for the end of its request's head.
constexpr std::size_t kHeadPeekBytes = 32 * 1024;

// Whether the head of a connection's first request is there, so that a worker reads it at once: its
// blank line came, or more than a head of the library may hold, or the connection ended.
bool headCame(int socket, std::vector<char>& buffer) {
    const auto got = ::recv(socket, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
    if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    if (got == 0 || static_cast<std::size_t>(got) == buffer.size()) return true;
    // Lines end in CRLF, or (refused by the library, but at once) in LF alone.
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
    return bytes.find("\n\r\n") != std::string_view::npos || bytes.find("\n\n") != std::string_view::npos;
}

int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

std::string peerOf(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "?";
    char host[INET6_ADDRSTRLEN] = "?";
    const void* raw =
        address.ss_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    ::inet_ntop(address.ss_family, raw, host, sizeof host);
    return std::string(host) + ":" + std::to_string(portOf(address));
}

} // namespace

RequestDeadlines::RequestDeadlines(std::size_t idleWorkers, std::size_t maxWorkers,
                                   std::chrono::milliseconds limit, std::function<void(int)> serve,
                                   std::function<void(const std::string&)> refused)
    : m_idleWorkers(std::max<std::size_t>(idleWorkers, 1)), m_maxWorkers(std::max(maxWorkers, m_idleWorkers)),
      m_limit(limit), m_serve(std::move(serve)), m_refused(std::move(refused)) {
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.ptr = nullptr;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake);
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_idleWorkers; ++i)
            startWorker();
    }
    m_watcher = std::thread([this] { watchConnections(); });
}

RequestDeadlines::~RequestDeadlines() {
    shutdown();
    ::close(m_epoll);
    ::close(m_wake);
}

void RequestDeadlines::adopt(int socket) {
    auto watch = std::make_shared<Watch>();
    watch->owner = this;
    watch->socket = socket;
    std::vector<std::thread> finished;
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            // No worker is left to answer it.
            ::close(socket);
            return;
        }
        m_watched.push_back(watch);
        // The connection waits for its request from now on, without a worker until its head came.
        armLocked(*watch);
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
        event.data.ptr = watch.get();
        if (!m_stopping && ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, socket, &event) == 0) {
            wake = watch->deadline < m_watcherWakes;
            m_heads.push_back(std::move(watch));
        } else {
            if (m_stopping) ::shutdown(socket, SHUT_RDWR);
            dispatch(std::move(watch));
        }
        finished.swap(m_finished);
    }
    if (wake) wakeWatcher();
    for (auto& worker : finished)
        worker.join();
}

void RequestDeadlines::dispatch(std::shared_ptr<Watch> watch) {
    m_tasks.push_back(std::move(watch));
    if (!m_closed && m_tasks.size() > m_waiting && m_workers.size() < m_maxWorkers) startWorker();
    m_queued.notify_one();
}

void RequestDeadlines::startWorker() {
    std::thread worker([this] { work(); });
    const auto id = worker.get_id();
    m_workers.emplace(id, std::move(worker));
}

void RequestDeadlines::handOver(const Watch* watch) {
    const auto found = std::find_if(m_heads.begin(), m_heads.end(),
                                    [watch](const auto& waiting) { return waiting.get() == watch; });
    if (found == m_heads.end()) return;
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, watch->socket, nullptr);
    auto waiting = std::move(*found);
    m_heads.erase(found);
    dispatch(std::move(waiting));
}

void RequestDeadlines::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_stopping = true;
        for (const auto& watch : m_watched)
            ::shutdown(watch->socket, SHUT_RDWR);
    }
    // The watcher hands the connections still waiting for their heads to workers, which find them shut
    // and let the library close them.
    wakeWatcher();
    if (m_watcher.joinable()) m_watcher.join();
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_queued.notify_all();
    // Workers no longer start or end by themselves once closed: the lists are only read here.
    for (auto& [id, worker] : m_workers)
        worker.join();
    for (auto& worker : m_finished)
        worker.join();
    std::lock_guard lock(m_mutex);
    m_workers.clear();
    m_finished.clear();
}

void RequestDeadlines::requestWhole() {
    if (t_watch) t_watch->owner->disarm(*t_watch);
}

void RequestDeadlines::answerSent() {
    if (!t_watch) return;
    if (!t_watch->closeAfterAnswer) {
        t_watch->owner->arm(*t_watch);
        return;
    }
    // The answer is followed by the end of the stream. A client still sending the refused body gets a
    // moment to read the answer and stop: what it sends meanwhile is dropped. Closed with bytes unread,
    // the connection would be reset, perhaps before the client read the answer, and a client whose
    // window was full would wait on it.
    const int socket = t_watch->socket;
    ::shutdown(socket, SHUT_WR);
    char unread[16384];
    const auto until = Clock::now() + kLingerAfterRefusal;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd ready{socket, POLLIN, 0};
        if (left.count() <= 0 ||
            ::poll(&ready, 1, static_cast<int>(std::min(left, kLingerIdle).count())) <= 0 ||
            ::recv(socket, unread, sizeof unread, MSG_DONTWAIT) <= 0)
            break;
    }
    // Then the library finds the connection ended rather than the rest of the body to read as
    // requests; whatever comes after is answered with a reset by the system.
    ::shutdown(socket, SHUT_RD);
    while (::recv(socket, unread, sizeof unread, MSG_DONTWAIT) > 0) {
    }
}

void RequestDeadlines::closeAfterAnswer() {
    if (t_watch) t_watch->closeAfterAnswer = true;
}

bool RequestDeadlines::refusedOnThisThread() {
    if (!t_watch) return false;
    std::lock_guard lock(t_watch->owner->m_mutex);
    return t_watch->refused;
}

bool RequestDeadlines::endingOnThisThread() {
    return t_watch && (t_watch->closeAfterAnswer || refusedOnThisThread());
}

void RequestDeadlines::work() {
    for (;;) {
        std::shared_ptr<Watch> watch;
        {
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            m_queued.wait_for(lock, kIdleEnd, [this] { return m_closed || !m_tasks.empty(); });
            --m_waiting;
            if (m_tasks.empty()) {
                if (m_closed) return;
                if (m_workers.size() <= m_idleWorkers) continue;
                // Idle long enough and more of us than needed at rest: end, to be joined later.
                auto self = m_workers.extract(std::this_thread::get_id());
                m_finished.push_back(std::move(self.mapped()));
                return;
            }
            watch = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        t_watch = watch.get();
        m_serve(watch->socket);
        t_watch = nullptr;
        forget(std::move(watch));
    }
}

void RequestDeadlines::arm(Watch& watch) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        armLocked(watch);
        wake = watch.deadline < m_watcherWakes;
    }
    if (wake) wakeWatcher();
}

void RequestDeadlines::armLocked(Watch& watch) {
    watch.armed = true;
    watch.deadline = Clock::now() + m_limit;
}

void RequestDeadlines::disarm(Watch& watch) {
    std::lock_guard lock(m_mutex);
    watch.armed = false;
}

void RequestDeadlines::forget(std::shared_ptr<Watch> watch) {
    const int socket = watch->socket;
    {
        std::lock_guard lock(m_mutex);
        std::erase(m_watched, watch);
    }
    // Closed once the watcher no longer sees it: the number may then name the next connection. The
    // connection's end is the last the worker does with it, its descriptor free by the time the
    // peer sees it.
    watch.reset();
    ::close(socket);
}

void RequestDeadlines::wakeWatcher() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
}

RequestDeadlines::Clock::time_point RequestDeadlines::refuseLateRequests(std::vector<std::string>& peers) {
    auto next = Clock::time_point::max();
    const auto now = Clock::now();
    for (const auto& watch : m_watched) {
        if (!watch->armed) continue;
        if (watch->deadline > now) {
            next = std::min(next, watch->deadline);
            continue;
        }
        // Nothing else writes to the connection now: its request is not whole, so not answered.
        static constexpr char kAnswer[] =
            "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(watch->socket, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        peers.push_back(peerOf(watch->socket));
        // A connection still waiting for its head then shows as ended, and goes to a worker.
        ::shutdown(watch->socket, SHUT_RDWR);
        watch->armed = false;
        watch->refused = true;
    }
    return next;
}

void RequestDeadlines::watchConnections() {
    std::vector<char> peeked(kHeadPeekBytes);
    std::array<epoll_event, 64> events{};
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        std::vector<std::string> refused;
        const auto next = refuseLateRequests(refused);
        m_watcherWakes = next;
        lock.unlock();
        for (const auto& peer : refused)
            m_refused(peer);
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
        }
        const int count = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), timeout);
        // Without an epoll set (no descriptor was left for one) connections go straight to workers:
        // only deadlines are watched, a few times a second.
        if (count < 0 && errno != EINTR)
            std::this_thread::sleep_for(std::min(std::chrono::milliseconds(timeout < 0 ? 100 : timeout),
                                                 std::chrono::milliseconds(100)));
        std::vector<const Watch*> came;
        for (int i = 0; i < count; ++i) {
            const auto* watch = static_cast<const Watch*>(events[static_cast<std::size_t>(i)].data.ptr);
            if (!watch) {
                std::uint64_t wakes = 0;
                [[maybe_unused]] const auto got = ::read(m_wake, &wakes, sizeof wakes);
            } else if (headCame(watch->socket, peeked)) {
                // Only the watcher takes a connection off m_heads: the watch lives on until then.
                came.push_back(watch);
            }
        }
        lock.lock();
        m_watcherWakes = Clock::time_point::min();
        for (const Watch* watch : came)
            handOver(watch);
    }
    while (!m_heads.empty())
        handOver(m_heads.back().get());
}

} // namespace server
