#pragma once

#include <atomic>
#include <thread>

namespace services {

// The hosted-video client's local playback proxy: a listener on the loopback interface that the
// player asks for protected videos. It answers every request with "404 Not Found" until a video is
// served through it. Starting fails, and is reported, when the port is taken.
class PlaybackProxy {
public:
    static constexpr int kDefaultPort = 20140;

    // Port 0 picks a free port when started.
    explicit PlaybackProxy(int port = kDefaultPort) : m_port(port) {}
    ~PlaybackProxy();
    PlaybackProxy(const PlaybackProxy&) = delete;
    PlaybackProxy& operator=(const PlaybackProxy&) = delete;

    // Answers whether the proxy listens (also when it already did).
    bool start();
    void stop();
    bool isRunning() const { return m_listenFd >= 0; }
    // The port asked for, or once started the port it listens on.
    int listenPort() const { return m_port; }

private:
    void serve();

    int m_port;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace services
