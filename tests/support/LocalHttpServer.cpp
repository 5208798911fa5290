/*
 * Runs an HTTP server on a thread of its own: start() binds in the caller's thread, so a failed
 * bind throws there, and stop() ends the listening loop and joins the thread.
 */
#include "tests/support/LocalHttpServer.h"

#include <stdexcept>

namespace support {

LocalHttpServer::~LocalHttpServer() {
    stop();
}

void LocalHttpServer::start(int port) {
    m_server.set_keep_alive_timeout(1);
    m_port = port == 0                                  ? m_server.bind_to_any_port("127.0.0.1")
             : m_server.bind_to_port("127.0.0.1", port) ? port
                                                        : -1;
    if (m_port <= 0) throw std::runtime_error("cannot bind a loopback port");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only reaches a server that is already serving.
    while (!m_server.is_running())
        std::this_thread::yield();
}

void LocalHttpServer::stop() {
    // Nothing to join before start() or after an earlier stop(), so the destructor may follow an
    // explicit stop().
    if (!m_thread.joinable()) return;
    m_server.stop();
    m_thread.join();
}

std::string LocalHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

} // namespace support
