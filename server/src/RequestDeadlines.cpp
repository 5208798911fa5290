#include "RequestDeadlines.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace server {

using Clock = std::chrono::steady_clock;

struct RequestDeadlines::Watch {
    RequestDeadlines* owner = nullptr;
    int socket = -1; // a duplicate of the connection's socket, so its number stays ours until forgotten
    std::uint64_t inode = 0;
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
                                   std::chrono::milliseconds limit,
                                   std::function<void(const std::string&)> refused)
    : m_idleWorkers(std::max<std::size_t>(idleWorkers, 1)), m_maxWorkers(std::max(maxWorkers, m_idleWorkers)),
      m_limit(limit), m_refused(std::move(refused)) {
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_idleWorkers; ++i)
            startWorker();
    }
    m_watcher = std::thread([this] { watchDeadlines(); });
}

RequestDeadlines::~RequestDeadlines() {
    shutdown();
}

void RequestDeadlines::setPort(int port) {
    std::lock_guard lock(m_mutex);
    m_port = port;
}

void RequestDeadlines::enqueue(std::function<void()> work) {
    // Called by the library's accepting thread right after it accepted the connection `work` answers.
    std::shared_ptr<Watch> watch = watchNewConnection();
    std::vector<std::thread> finished;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back({std::move(work), std::move(watch)});
        if (!m_stopping && m_tasks.size() > m_waiting && m_workers.size() < m_maxWorkers) startWorker();
        finished.swap(m_finished);
    }
    m_queued.notify_one();
    for (auto& worker : finished)
        worker.join();
}

void RequestDeadlines::startWorker() {
    std::thread worker([this] { work(); });
    const auto id = worker.get_id();
    m_workers.emplace(id, std::move(worker));
}

void RequestDeadlines::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping && m_workers.empty()) return;
        m_stopping = true;
        for (const auto& watch : m_watched)
            ::shutdown(watch->socket, SHUT_RDWR);
    }
    m_queued.notify_all();
    m_deadlineChanged.notify_all();
    // Workers no longer start or end once stopping: the lists are only read here.
    for (auto& [id, worker] : m_workers)
        worker.join();
    for (auto& worker : m_finished)
        worker.join();
    {
        std::lock_guard lock(m_mutex);
        m_workers.clear();
        m_finished.clear();
    }
    if (m_watcher.joinable()) m_watcher.join();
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

void RequestDeadlines::work() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            m_queued.wait_for(lock, kIdleEnd, [this] { return m_stopping || !m_tasks.empty(); });
            --m_waiting;
            if (m_tasks.empty()) {
                if (m_stopping) return;
                if (m_workers.size() <= m_idleWorkers) continue;
                // Idle long enough and more of us than needed at rest: end, to be joined later.
                auto self = m_workers.extract(std::this_thread::get_id());
                m_finished.push_back(std::move(self.mapped()));
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Time spent queued behind busy workers does not count against the request.
        if (task.watch) arm(*task.watch);
        t_watch = task.watch.get();
        task.work();
        t_watch = nullptr;
        if (task.watch) forget(task.watch);
    }
}

void RequestDeadlines::arm(Watch& watch) {
    {
        std::lock_guard lock(m_mutex);
        watch.armed = true;
        watch.deadline = Clock::now() + m_limit;
    }
    m_deadlineChanged.notify_one();
}

void RequestDeadlines::disarm(Watch& watch) {
    std::lock_guard lock(m_mutex);
    watch.armed = false;
}

void RequestDeadlines::forget(const std::shared_ptr<Watch>& watch) {
    std::lock_guard lock(m_mutex);
    std::erase(m_watched, watch);
    ::close(watch->socket);
}

void RequestDeadlines::watchDeadlines() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        auto next = Clock::time_point::max();
        std::vector<std::string> refused;
        const auto now = Clock::now();
        for (const auto& watch : m_watched) {
            if (!watch->armed) continue;
            if (watch->deadline > now) {
                next = std::min(next, watch->deadline);
                continue;
            }
            // The worker is still reading this request: nothing else writes to the connection now.
            static constexpr char kAnswer[] =
                "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(watch->socket, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            refused.push_back(peerOf(watch->socket));
            ::shutdown(watch->socket, SHUT_RDWR);
            watch->armed = false;
            watch->refused = true;
        }
        if (!refused.empty()) {
            lock.unlock();
            for (const auto& peer : refused)
                m_refused(peer);
            lock.lock();
            continue;
        }
        if (next == Clock::time_point::max())
            m_deadlineChanged.wait(lock);
        else
            m_deadlineChanged.wait_until(lock, next);
    }
}

std::shared_ptr<RequestDeadlines::Watch> RequestDeadlines::watchNewConnection() {
    std::lock_guard lock(m_mutex);
    if (m_port <= 0) return nullptr;
    std::unordered_set<std::uint64_t> watchedInodes;
    for (const auto& watch : m_watched)
        watchedInodes.insert(watch->inode);
    // Bounded: a test process opens and closes many client sockets of its own.
    if (m_otherSockets.size() > 4096) m_otherSockets.clear();

    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return nullptr;
    std::shared_ptr<Watch> found;
    while (dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] == '.' || fd == ::dirfd(folder)) continue;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        const auto inode = static_cast<std::uint64_t>(info.st_ino);
        if (watchedInodes.contains(inode) || m_otherSockets.contains(inode)) continue;
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        // An accepted connection is bound to the server's port and has a peer; the listening socket has
        // none, and the process's own client sockets are bound to other ports.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || portOf(local) != m_port ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
            m_otherSockets.insert(inode);
            continue;
        }
        if (found) continue; // only the connection just accepted is new; keep the first one seen
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) continue;
        found = std::make_shared<Watch>();
        found->owner = this;
        found->socket = copy;
        found->inode = inode;
        m_watched.push_back(found);
    }
    ::closedir(folder);
    return found;
}

} // namespace server
