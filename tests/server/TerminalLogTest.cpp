// What `veltaro-server` prints on its terminal of what a request carried: escaped, never raw.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

// The server program the build puts beside the test programs' folder; empty when it is not built.
std::string serverPath() {
    std::error_code failed;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    const auto path = self.parent_path().parent_path() / "server" / "veltaro-server";
    return std::filesystem::exists(path, failed) ? path.string() : std::string();
}

// `veltaro-server --port 0` with its standard output and error on one pipe, ended by its id.
class ServerProcess {
public:
    ~ServerProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) ::close(m_output);
    }

    bool start(const std::string& program) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return false;
        m_output = out[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        const char* argv[] = {program.c_str(), "--port", "0", nullptr};
        const int spawned =
            ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) m_pid = -1;
        return spawned == 0;
    }

    // Reads what the server prints until `text` is in it, or the deadline passes, or it ends.
    bool waitFor(const std::string& text, double seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (m_seen.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd watched{m_output, POLLIN, 0};
            if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(m_output, buffer, sizeof buffer);
            if (got <= 0) return false;
            m_seen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }
    const std::string& output() const { return m_seen; }

    // The port of "veltaro-server listening on http://127.0.0.1:PORT/".
    int port() const {
        const auto colon = m_seen.find(':', m_seen.find("listening on http://") + 20);
        return colon == std::string::npos ? 0 : std::atoi(m_seen.c_str() + colon + 1);
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_seen;
};

// Sends the bytes as they are, as `curl` or anything else on the machine may, and reads the answer to
// its end.
std::string exchange(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

// A path, and a payment notice's key, holding the sequences that clear a terminal, retitle it (OSC,
// ended by BEL) and start a command by the one-byte CSI: each line the server prints of them shows
// them escaped.
TEST(TerminalLog, ARequestsPathAndANoticesKeysArePrintedEscaped) {
    const std::string program = serverPath();
    if (program.empty()) GTEST_SKIP() << "veltaro-server is not built";
    ServerProcess server;
    ASSERT_TRUE(server.start(program));
    ASSERT_TRUE(server.waitFor("listening on http://")) << server.output();
    ASSERT_GT(server.port(), 0) << server.output();

    exchange(server.port(), "GET /%1B%5B2J%1B%5D0;owned%07%C2%9B31m HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Connection: close\r\n\r\n");
    EXPECT_TRUE(server.waitFor("veltaro-server: 404 \\x1B[2J\\x1B]0;owned\\x07\\xC2\\x9B31m\n"))
        << server.output();

    const std::string notice = "\x1B]0;owned\x07=\"1\"&\x1B]0;owned\x07=\"2\"";
    exchange(server.port(), "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(notice.size()) + "\r\n\r\n" + notice);
    EXPECT_TRUE(server.waitFor("payment notice refused: \\x1B]0;owned\\x07 comes twice\n"))
        << server.output();
    EXPECT_EQ(server.output().find('\x1B'), std::string::npos) << server.output();
    EXPECT_EQ(server.output().find('\x07'), std::string::npos) << server.output();
}

} // namespace
