#pragma once

#include "platform/core/Clock.h"
#include "server/SchoolServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace core {
class RunLoop;
}

namespace support {

// The stand-in server as the fixture runs it. It tells which requests in flight settle() need not
// wait for: those held by a delay fault that would not answer by itself within settle's bound, which
// only releaseDelayed() lets go. (Both functions hide SchoolServer's own, which they call.)
class TestServer : public server::SchoolServer {
public:
    void setFault(const std::string& path, server::Fault fault);
    // Lets the held requests answer, and returns once they have left the hold.
    void releaseDelayed();
    // The requests held for now that the loop waits for; 0 once this test set a delay that ends by
    // itself in time, which settle() waits out as before, and while a download runs.
    int parkedCount(const core::RunLoop& loop);

private:
    bool m_shortDelays = false;
    int m_abandoned = 0;
};

// The common test fixture: a fresh temporary home, a manual clock in the main run loop, the school
// stand-in server in-process on an ephemeral loopback port (database in memory, freshly seeded) with
// the client pointed at it, and a clean progress indicator and log. Everything is undone afterwards.
class VeltaroTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main loop until nothing is ready and no request is in flight but those the server holds
    // until released (bounded in real time).
    static void settle();
    // Moves the manual clock forward, firing due timers and delayed calls in order.
    static void advance(double seconds);

    core::ManualClock& clock() { return *m_clock; }
    TestServer& server() { return *m_server; }
    const std::string& home() const { return m_home; }

    std::vector<server::LoggedRequest> requestLog() const { return m_server->requestLog(); }
    // The requests that reached one method path ("StudentWebService.asmx/CheckLoginTwo").
    std::vector<server::LoggedRequest> requestsTo(const std::string& path) const;
    int requestCount(const std::string& path) const { return static_cast<int>(requestsTo(path).size()); }
    void clearRequestLog() { m_server->clearRequestLog(); }

    // The next request to path (every request when sticky) meets the fault.
    void injectFault(const std::string& path, server::Fault fault) {
        m_server->setFault(path, std::move(fault));
    }
    // Every request to path waits in the server until releaseHeld().
    void holdRequests(const std::string& path);
    // Runs the loop until the server holds a request (bounded in real time); false when none came.
    bool waitForHeld();
    // Lifts every fault and lets what was held answer.
    void releaseHeld();

private:
    std::shared_ptr<core::ManualClock> m_clock;
    std::unique_ptr<TestServer> m_server;
    std::string m_home;
};

} // namespace support
