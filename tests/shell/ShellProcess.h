#pragma once

// The real `veltaro` program (or another the build made), run as a person runs it: at a terminal (a
// pseudo-terminal whose keys the test types, Ctrl-C included) or with its standard input and output on pipes.
// Reads wait for output with a deadline; nothing here sleeps.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace shelltest {

// A program the build puts beside the test programs' folder ("shell/veltaro"); empty when it is not
// built.
inline std::string builtProgram(const char* relative) {
    std::error_code failed;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    const auto path = self.parent_path().parent_path() / relative;
    return std::filesystem::exists(path, failed) ? path.string() : std::string();
}
inline std::string veltaroPath() {
    return builtProgram("shell/veltaro");
}

// A folder of its own for a run's home, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltaro-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

class ShellProcess {
public:
    ShellProcess() = default;
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;
    ~ShellProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (int fd : {m_input, m_output})
            if (fd >= 0) ::close(fd);
    }

    // Starts the program (veltaro unless given) with `arguments`, its standard input, output and error on
    // a terminal of its own (it is the session's leader, so the terminal's Ctrl-C reaches it) or on pipes.
    bool start(const std::vector<std::string>& arguments, bool terminal, std::string& why,
               const std::string& program = veltaroPath()) {
        if (program.empty()) {
            why = "the program is not built";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int childEnd[2] = {-1, -1};
        if (terminal) {
            m_output = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (m_output < 0 || ::grantpt(m_output) != 0 || ::unlockpt(m_output) != 0) {
                why = "no pseudo-terminal";
                return false;
            }
            winsize size{};
            size.ws_row = 40;
            size.ws_col = 120;
            ::ioctl(m_output, TIOCSWINSZ, &size);
            m_input = ::fcntl(m_output, F_DUPFD_CLOEXEC, 0);
            ::fcntl(m_output, F_SETFD, FD_CLOEXEC);
            posix_spawn_file_actions_addopen(&actions, 0, ::ptsname(m_output), O_RDWR, 0);
            posix_spawn_file_actions_adddup2(&actions, 0, 1);
            posix_spawn_file_actions_adddup2(&actions, 0, 2);
        } else {
            int in[2], out[2];
            if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
                why = "no pipe";
                return false;
            }
            m_input = in[1];
            m_output = out[0];
            childEnd[0] = in[0];
            childEnd[1] = out[1];
            posix_spawn_file_actions_adddup2(&actions, in[0], 0);
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
            posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        }
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none, interrupt;
        sigemptyset(&none);
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &interrupt);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                  (terminal ? POSIX_SPAWN_SETSID : 0));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int spawned =
            ::posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        for (int fd : childEnd)
            if (fd >= 0) ::close(fd);
        if (spawned != 0) {
            m_pid = -1;
            why = "cannot start " + program;
            return false;
        }
        return true;
    }

    void write(std::string_view text) {
        while (!text.empty()) {
            const ssize_t written = ::write(m_input, text.data(), text.size());
            if (written <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    // Sends the program a signal (SIGINT: a Ctrl-C that reaches it alone, as from another terminal).
    void signal(int number) {
        if (m_pid > 0) ::kill(m_pid, number);
    }
    void closeInput() {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }

    // Reads until the output holds `text` after where the last wait found its text; false when the
    // program closed its output first or `seconds` passed.
    bool waitFor(const std::string& text, double seconds = 60) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        for (;;) {
            if (auto at = m_text.find(text, m_consumed); at != std::string::npos) {
                m_consumed = at + text.size();
                return true;
            }
            if (m_closed || !readSome(deadline)) return false;
        }
    }
    // At a terminal: waits until the program reads the keys one by one, its line editor having taken
    // the terminal out of line mode (it shows its prompt first). Keys typed before that make a line
    // the terminal holds, which a Ctrl-C typed next throws away, as terminals do.
    bool waitForKeys(double seconds = 60) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        for (;;) {
            termios settings{};
            if (::tcgetattr(m_output, &settings) == 0 && (settings.c_lflag & ICANON) == 0) return true;
            if (m_closed || Clock::now() >= deadline) return false;
            readSome(std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
        }
    }
    // Reads until the program closes its output; then its exit status, or -1 when it did not end
    // within `seconds` (it is killed) or ended by a signal.
    int waitForExit(double seconds = 60) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        while (!m_closed && readSome(deadline)) {
        }
        if (!m_closed) return -1;
        int status = 0;
        if (::waitpid(m_pid, &status, 0) != m_pid) return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& output() const { return m_text; }

private:
    using Clock = std::chrono::steady_clock;

    // False when the deadline passed.
    bool readSome(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{m_output, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) return Clock::now() < deadline;
        char buffer[4096];
        const ssize_t got = ::read(m_output, buffer, sizeof buffer);
        // A terminal whose last user closed it answers EIO, a pipe nothing.
        if (got <= 0)
            m_closed = true;
        else
            m_text.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_closed = false;
    std::string m_text;
    std::size_t m_consumed = 0;
};

} // namespace shelltest
