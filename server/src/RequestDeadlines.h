#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace server {

// The HTTP library gives up on a connection only when no byte comes for a while, so a client sending
// one byte now and then would hold a worker for as long as it liked. This task queue runs the
// library's connections on workers of its own and gives every request a deadline: from the moment its
// connection waits for it until it is whole (its handler starts). A connection past its deadline is
// answered 408 and closed. The library hands the queue a connection without naming its socket; the
// socket is found as the one the library has just accepted on the server's port.
//
// A worker answers one connection at a time, and a slow client holds its worker until the deadline,
// so the queue starts a worker whenever a connection finds none idle, up to `maxWorkers`: a few
// hundred slow clients do not keep an honest request waiting. Workers idle for a while end, down to
// `idleWorkers`.
class RequestDeadlines final : public httplib::TaskQueue {
public:
    // refused: told the peer ("127.0.0.1:5012") of every connection closed for its deadline, on the
    // queue's own thread.
    RequestDeadlines(std::size_t idleWorkers, std::size_t maxWorkers, std::chrono::milliseconds limit,
                     std::function<void(const std::string& peer)> refused);
    ~RequestDeadlines() override;
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    // The port the server listens on: the connections it accepts are the sockets bound to it.
    void setPort(int port);

    void enqueue(std::function<void()> work) override;
    // Closes every connection still open (slow ones would otherwise hold the stop up) and joins.
    void shutdown() override;

    // Called on the thread answering a connection: its request is whole; its answer went out and the
    // next request of the connection is awaited.
    static void requestWhole();
    static void answerSent();
    // Called on the thread answering a connection whose request is refused unread: once the answer
    // went out the connection ends, instead of the library reading the rest of the request as the next.
    static void closeAfterAnswer();
    // Whether the connection answered on this thread was already refused for its deadline.
    static bool refusedOnThisThread();

    struct Watch;

private:
    struct Task {
        std::function<void()> work;
        std::shared_ptr<Watch> watch; // none when the socket could not be found
    };

    // With m_mutex held.
    void startWorker();
    void work();
    void watchDeadlines();
    std::shared_ptr<Watch> watchNewConnection();
    void arm(Watch& watch);
    void disarm(Watch& watch);
    void forget(const std::shared_ptr<Watch>& watch);

    const std::size_t m_idleWorkers;
    const std::size_t m_maxWorkers;
    const std::chrono::milliseconds m_limit;
    const std::function<void(const std::string&)> m_refused;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_deadlineChanged;
    std::deque<Task> m_tasks;
    std::vector<std::shared_ptr<Watch>> m_watched;
    std::unordered_set<std::uint64_t> m_otherSockets; // inodes of sockets that are not connections of ours
    int m_port = 0;
    bool m_stopping = false;

    std::unordered_map<std::thread::id, std::thread> m_workers;
    std::size_t m_waiting = 0;           // workers waiting for a connection
    std::vector<std::thread> m_finished; // workers that ended while idle, joined by the next start or stop
    std::thread m_watcher;
};

} // namespace server
