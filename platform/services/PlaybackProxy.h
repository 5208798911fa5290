#pragma once

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace services {

// The hosted-video client's local playback proxy: a listener on the loopback interface through which
// the player reads its media. It serves
//
//   GET /play?url=ADDRESS
//
// where ADDRESS is either media of the video service (it must begin with the service's address; the
// request's byte range is passed on) or a "file://" address of a ".pcm" file inside Documents. On the
// way it opens the seal of the media, so the player receives clear bytes. Anything else, another
// origin, a file outside Documents, a path with "..", is answered "404 Not Found". Each connection is
// served on a thread of its own. Starting fails, and is reported, when the port is taken.
class PlaybackProxy {
public:
    static constexpr int kDefaultPort = 20140;

    struct Routes {
        // The video service's address ("http://host:port/video/"); empty: no media is served.
        std::string mediaOrigin;
        // The folder whose ".pcm" files may be played; empty: none.
        std::string documents;
    };

    // Port 0 picks a free port when started.
    explicit PlaybackProxy(int port = kDefaultPort) : m_port(port) {}
    PlaybackProxy(int port, Routes routes) : m_port(port), m_routes(std::move(routes)) {}
    ~PlaybackProxy();
    PlaybackProxy(const PlaybackProxy&) = delete;
    PlaybackProxy& operator=(const PlaybackProxy&) = delete;

    // Answers whether the proxy listens (also when it already did).
    bool start();
    // Stops listening and ends the connections being served.
    void stop();
    bool isRunning() const { return m_listenFd >= 0; }
    // The port asked for, or once started the port it listens on.
    int listenPort() const { return m_port; }

    // The address under which the proxy on `port` plays `contentAddress`.
    static std::string playAddress(int port, const std::string& contentAddress);

private:
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void serve();
    void answer(int client);
    void reapFinished();

    int m_port;
    Routes m_routes;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::mutex m_connectionsMutex;
    std::list<Connection> m_connections;
};

} // namespace services
