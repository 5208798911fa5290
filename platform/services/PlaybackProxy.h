#pragma once

#include "platform/core/Clock.h"

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services {

// The hosted-video client's local playback proxy: a listener on the loopback interface through which
// the player reads its media. It serves
//
//   GET /play?url=ADDRESS
//
// where ADDRESS is either media of the video service (it must begin with the service's address; the
// request's byte range is passed on) or a "file://" address of a ".pcm" file inside Documents. On the
// way it opens the seal of the media, so the player receives clear bytes, whatever range it asks for.
// Anything else, another origin, a file outside Documents, a path with "..", an address with a control
// character, is answered "404 Not Found". Starting on exactly the port asked for fails, and is
// reported, when the port is taken; a start that may take another port falls back to a free one.
//
// Any local process can connect, so the proxy is bounded: it holds at most `maxConnections`
// connections at once (the others wait in the listen backlog), a request head must be whole within
// `headSeconds` of its connection being taken (or it is answered "408 Request Timeout"), an answer
// whose player takes nothing of it for `sendSeconds` is cut off, and when the process runs out of
// descriptors the proxy stops accepting for a while instead of trying again at once, serving the
// connections it holds meanwhile. Heads are read by the listening thread; each request whose head is
// whole is answered on a thread of its own.
class PlaybackProxy {
public:
    static constexpr int kDefaultPort = 20140;

    struct Routes {
        // The video service's address ("http://host:port/video/"); empty: no media is served.
        std::string mediaOrigin;
        // The folder whose ".pcm" files may be played; empty: none.
        std::string documents;
    };

    struct Limits {
        int maxConnections = 32;
        double headSeconds = 10;
        // A player that takes none of an answer's bytes for this long is dropped.
        double sendSeconds = 10;
        // Where the deadlines' and the pauses' time comes from; nothing: the real clock. A clock given
        // here must outlive the proxy.
        const core::Clock* clock = nullptr;
    };

    // Port 0 picks a free port when started.
    explicit PlaybackProxy(int port = kDefaultPort) : m_port(port) {}
    PlaybackProxy(int port, Routes routes) : m_port(port), m_routes(std::move(routes)) {}
    PlaybackProxy(int port, Routes routes, Limits limits)
        : m_port(port), m_routes(std::move(routes)), m_limits(limits) {}
    ~PlaybackProxy();
    PlaybackProxy(const PlaybackProxy&) = delete;
    PlaybackProxy& operator=(const PlaybackProxy&) = delete;

    // Where a start may listen: only on the port asked for, or, when that one cannot be had (another
    // process holds it), on a free port the system picks.
    enum class PortChoice { Exactly, OrAnyFree };

    // Answers whether the proxy listens (also when it already did).
    bool start(PortChoice choice = PortChoice::Exactly);
    // Stops listening and ends the connections being served.
    void stop();
    bool isRunning() const { return m_listenFd >= 0; }
    // The port asked for, or once started the port it listens on.
    int listenPort() const { return m_port; }
    // Why the last start failed; empty after one that succeeded.
    const std::string& startError() const { return m_startError; }

    // The address under which the proxy on `port` plays `contentAddress`.
    static std::string playAddress(int port, const std::string& contentAddress);

private:
    // A connection whose request head is still coming.
    struct Pending {
        int fd = -1;
        double takenAt = 0;
        std::string head;
    };
    // A connection whose request is being answered on its own thread.
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void serve();
    const core::Clock& clock() const;
    double now() const;
    void accept();
    // Reads what came on a pending connection; false when it is done with (answered or gone).
    bool readHead(Pending& pending);
    void expireHeads();
    void answerOnThread(int client, std::string head);
    void answer(int client, const std::string& head);
    void reapFinished();
    int held();
    void wake();
    // Binds and listens on port; the descriptor, or -1 with m_startError set.
    int listenOn(int port);

    int m_port;
    std::string m_startError;
    Routes m_routes;
    Limits m_limits;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    // Only the listening thread touches these.
    std::vector<Pending> m_pending;
    double m_acceptAgainAt = 0;
    double m_acceptPause = 0; // seconds; 0: accepting goes well
    std::mutex m_connectionsMutex;
    std::list<Connection> m_connections;
};

} // namespace services
