#pragma once

#include "RequestDeadlines.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace server {

// The HTTP library's server, answering each connection it accepts by the connection's own socket. The
// library hands every socket it accepts to process_and_close_socket, through its task queue: here the
// queue runs that at once, on the accepting thread, and the socket goes to the RequestDeadlines pool,
// whose workers answer its requests (process_request, read through a stream of the socket) and whose
// watcher gives each request its deadline.
class HttpServer final : public httplib::Server {
public:
    // As RequestDeadlines takes them: workers at rest and at most, the deadline of a request, and who
    // is told of a connection closed for its deadline.
    HttpServer(std::size_t idleWorkers, std::size_t maxWorkers, std::chrono::milliseconds deadline,
               std::function<void(const std::string& peer)> refused);
    // Closes the connections still open and joins the workers; stop() and the end of listening come first.
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Called with every request once its head is read, before it is routed (on the worker answering it).
    void setRequestSetup(std::function<void(httplib::Request&)> setup) { m_setup = std::move(setup); }

private:
    bool process_and_close_socket(socket_t socket) override;
    // Answers the requests of one connection as the library would: while it keeps the connection
    // alive and sends the next request within the keep-alive time.
    void serve(int socket);

    std::function<void(httplib::Request&)> m_setup;
    RequestDeadlines m_connections;
};

} // namespace server
