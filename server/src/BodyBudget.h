#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace server {

// The bytes of request bodies the server holds at once, across every request: each body's cap alone
// would let many clients sending large bodies together take memory without end. A request takes a
// share as its body's bytes arrive and gives it back once answered, so a client that announces a
// large body and sends little of it holds only what it sent. Thread-safe.
class BodyBudget {
public:
    using Clock = std::chrono::steady_clock;

    explicit BodyBudget(std::size_t bytes) : m_bytes(bytes) {}
    BodyBudget(const BodyBudget&) = delete;
    BodyBudget& operator=(const BodyBudget&) = delete;

    // The share of one request, given back when it ends.
    class Share {
    public:
        explicit Share(BodyBudget& budget);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        // Grows the share to `bytes` (a smaller share is kept as it is), waiting until `until` for
        // other requests to give theirs back; false, and the share unchanged, when no room came.
        bool growTo(std::size_t bytes, Clock::time_point until);
        std::size_t held() const { return m_held; }

    private:
        BodyBudget& m_budget;
        std::size_t m_held = 0;
    };

    // What the shares open now hold, and how many there are.
    struct Use {
        std::size_t shares = 0;
        std::size_t bytes = 0;
    };
    Use use();

private:
    bool take(std::size_t bytes, Clock::time_point until);
    void give(std::size_t bytes);

    const std::size_t m_bytes;
    std::mutex m_mutex;
    std::condition_variable m_given;
    std::size_t m_taken = 0;
    std::size_t m_shares = 0;
};

} // namespace server
