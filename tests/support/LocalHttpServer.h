#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace support {

// A bare HTTP server on a loopback port (an ephemeral one unless told), for tests that script replies byte by
// byte. Add handlers through server() before start().
class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return m_server; }
    // Binds (the port given, else any free one) and starts serving; connections made after it returns
    // wait in the backlog until served.
    void start(int port = 0);
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/"
    std::string baseUrl() const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace support
