#include "shell/Interruption.h"

#include <poll.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace shell {

namespace {

std::atomic<int> g_presses{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

constexpr int kPressesThatKill = 3;

void onInterrupt(int signal) {
    if (g_presses.fetch_add(1) + 1 < kPressesThatKill) return;
    // Nobody took the earlier presses: the shell is stuck, and the press does what it does elsewhere.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void setBlocked(bool blocked) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

// The calling thread's signal mask with SIGINT let in.
sigset_t maskTakingPresses() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    sigdelset(&mask, SIGINT);
    return mask;
}

} // namespace

void Interruption::install() {
    // A program started with Ctrl-C ignored (in the background of a shell without job control) keeps
    // ignoring it.
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for input ends, so that the line being typed can be dropped.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
}

bool Interruption::waitForInput(int descriptor) {
    const sigset_t during = maskTakingPresses();
    pollfd watched{descriptor, POLLIN, 0};
    for (;;) {
        if (pending() > 0) return false;
        // Readable, ended or broken: the read that follows tells which.
        if (const int ready = ::ppoll(&watched, 1, nullptr, &during);
            ready > 0 || (ready < 0 && errno != EINTR))
            return true;
    }
}

void Interruption::waitForPress() {
    const sigset_t during = maskTakingPresses();
    while (pending() == 0)
        ::sigsuspend(&during);
}

void Interruption::blockInThisThread() {
    setBlocked(true);
}

void Interruption::unblockInThisThread() {
    setBlocked(false);
}

int Interruption::pending() {
    return g_presses.load();
}

int Interruption::take() {
    return g_presses.exchange(0);
}

void Interruption::press() {
    g_presses.fetch_add(1);
}

} // namespace shell
