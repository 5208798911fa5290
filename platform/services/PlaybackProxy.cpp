#include "platform/services/PlaybackProxy.h"

#include "platform/core/Log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace services {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

constexpr const char* kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

} // namespace

PlaybackProxy::~PlaybackProxy() {
    stop();
}

bool PlaybackProxy::start() {
    if (isRunning()) return true;
    if (m_port < 0 || m_port > 65535) {
        core::log("playback proxy: no such port " + std::to_string(m_port));
        return false;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        core::log(std::string("playback proxy: socket: ") + std::strerror(errno));
        return false;
    }
    // Lets a new proxy take the port while connections of the previous one linger in TIME_WAIT; a
    // port with a live listener still refuses the bind.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        core::log("playback proxy: cannot listen on port " + std::to_string(m_port) + ": " +
                  std::strerror(errno));
        ::close(fd);
        return false;
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    if (::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void PlaybackProxy::stop() {
    if (!isRunning()) return;
    char byte = 1;
    [[maybe_unused]] auto written = ::write(m_wakeFds[1], &byte, 1);
    if (m_thread.joinable()) m_thread.join();
    closeFd(m_listenFd);
    closeFd(m_wakeFds[0]);
    closeFd(m_wakeFds[1]);
}

void PlaybackProxy::serve() {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Read what the request sent so far, so the peer sees an answer rather than a reset.
        pollfd in{client, POLLIN, 0};
        if (::poll(&in, 1, 200) > 0) {
            char buffer[4096];
            [[maybe_unused]] auto got = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        }
        [[maybe_unused]] auto sent = ::send(client, kNotFound, std::strlen(kNotFound), MSG_NOSIGNAL);
        ::close(client);
    }
}

} // namespace services
