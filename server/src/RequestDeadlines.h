#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

// The HTTP library gives up on a connection only when no byte comes for a while, so a client sending
// one byte now and then would hold a worker for as long as it liked. This pool answers the server's
// connections on workers of its own and gives every request a deadline: from the moment its
// connection waits for it until it is whole (its handler starts). A connection past its deadline is
// answered 408 and closed. Connections come in by their sockets (see HttpServer).
//
// A new connection goes to a worker only once the head of its first request is there (or the
// connection ended): until then one thread watches them all, so clients that connect and trickle
// take no worker. A worker answers one connection at a time, and a client slow with a body or a later
// request holds its worker until the deadline, so the pool starts a worker whenever a connection
// finds none idle, up to `maxWorkers`. Workers idle for a while end, down to `idleWorkers`.
class RequestDeadlines final {
public:
    // serve: answers the requests of one connection, on a worker, until the connection is to end; the
    // pool closes its socket afterwards. refused: told the peer ("127.0.0.1:5012") of every connection
    // closed for its deadline, on the pool's own thread.
    RequestDeadlines(std::size_t idleWorkers, std::size_t maxWorkers, std::chrono::milliseconds limit,
                     std::function<void(int socket)> serve,
                     std::function<void(const std::string& peer)> refused);
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    // Takes a connection just accepted, and its socket: the pool closes it once it is served. Takes
    // no descriptor of its own, so that a connection accepted with the last one is watched as any.
    void adopt(int socket);
    // Closes every connection still open (slow ones would otherwise hold the stop up) and joins.
    void shutdown();

    // Called on the thread answering a connection: its request is whole; its answer went out and the
    // next request of the connection is awaited.
    static void requestWhole();
    static void answerSent();
    // Called on the thread answering a connection whose request is refused unread: once the answer
    // went out the connection ends, instead of the library reading the rest of the request as the next.
    static void closeAfterAnswer();
    // Whether the connection answered on this thread was already refused for its deadline.
    static bool refusedOnThisThread();
    // Whether it is to carry no further request: refused for its deadline, or to end after its answer.
    // Bytes already read from it then are no request.
    static bool endingOnThisThread();

    struct Watch;

private:
    using Clock = std::chrono::steady_clock;

    // With m_mutex held.
    void dispatch(std::shared_ptr<Watch> watch);
    void startWorker();
    void handOver(const Watch* watch);
    void armLocked(Watch& watch);
    Clock::time_point refuseLateRequests(std::vector<std::string>& peers);

    void work();
    void watchConnections();
    void wakeWatcher();
    void arm(Watch& watch);
    void disarm(Watch& watch);
    void forget(std::shared_ptr<Watch> watch);

    const std::size_t m_idleWorkers;
    const std::size_t m_maxWorkers;
    const std::chrono::milliseconds m_limit;
    const std::function<void(int)> m_serve;
    const std::function<void(const std::string&)> m_refused;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<std::shared_ptr<Watch>> m_tasks;    // connections waiting for a worker
    std::vector<std::shared_ptr<Watch>> m_heads;   // connections waiting for the head of their first request
    std::vector<std::shared_ptr<Watch>> m_watched; // every connection not yet closed
    bool m_stopping = false;                       // the watcher ends, handing its connections to workers
    bool m_closed = false;                         // then workers end once no connection is left to them

    // The watcher waits on the connections waiting for their heads (edge-triggered: it looks again
    // only when more bytes came) and on m_wake, until the next deadline: m_watcherWakes, the
    // earliest time point while it is awake (an earlier deadline armed meanwhile needs no wake).
    int m_epoll = -1;
    int m_wake = -1;
    Clock::time_point m_watcherWakes = Clock::time_point::min();

    std::unordered_map<std::thread::id, std::thread> m_workers;
    std::size_t m_waiting = 0;           // workers waiting for a connection
    std::vector<std::thread> m_finished; // workers that ended while idle, joined by the next start or stop
    std::thread m_watcher;
};

} // namespace server
