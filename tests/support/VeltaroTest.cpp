#include "tests/support/VeltaroTest.h"

#include "client/App/AppConfig.h"
#include "client/App/HTTPRequest/MHBaseManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/net/HttpClient.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/ProgressHud.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace support {

namespace {

// RunLoop::settle's bound in real time.
constexpr double kSettleBound = 10;

// The server of the running test, for the static settle().
TestServer* runningServer = nullptr;

std::string makeTemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltaro-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

} // namespace

void TestServer::setFault(const std::string& path, server::Fault fault) {
    if (fault.kind == server::Fault::Kind::Delay && fault.seconds < kSettleBound) m_shortDelays = true;
    SchoolServer::setFault(path, std::move(fault));
}

void TestServer::releaseDelayed() {
    const std::size_t logged = requestLog().size();
    SchoolServer::releaseDelayed();
    m_abandoned = 0;
    // Each held request leaves the hold on its server thread; until it has, it is still counted. Any
    // counted beyond the requests that came in meanwhile (which a sticky fault may hold again) are
    // the released ones on their way out.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (delayedCount() > static_cast<int>(requestLog().size() - logged) &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
}

int TestServer::parkedCount(const core::RunLoop& loop) {
    if (m_shortDelays) return 0;
    // A download's request is no activity of the loop: while one runs, a held request may be it.
    if (loop.transferCount() > 0) return 0;
    // Held requests whose sender stopped waiting (a player that stopped loading, a time-out) are no
    // longer counted by the loop; once seen, they are left out until released.
    const int held = delayedCount();
    m_abandoned = std::max(m_abandoned, held - loop.activityCount());
    return held - m_abandoned;
}

void VeltaroTest::SetUp() {
    auto& loop = core::RunLoop::main();
    loop.reset();
    m_clock = std::make_shared<core::ManualClock>();
    loop.setClock(m_clock);

    m_home = makeTemporaryHome();
    ASSERT_FALSE(m_home.empty()) << "cannot make a temporary home";
    core::Sandbox::setRoot(m_home);

    ui::ProgressHud::shared().reset();
    core::clearLog();

    m_server = std::make_unique<TestServer>();
    ASSERT_TRUE(m_server->start()) << m_server->lastError();
    runningServer = m_server.get();
    MHBaseManager::setServiceBaseAddress(m_server->baseUrl());
    AppConfig::setSiteBaseAddress(m_server->baseUrl());
}

void VeltaroTest::TearDown() {
    auto& loop = core::RunLoop::main();
    if (m_server) m_server->releaseDelayed();
    EXPECT_TRUE(loop.settle()) << "requests were still in flight when the test ended";
    // Waits for any request still running, then closes the idle keep-alive connections, which would
    // hold the server's stop until they time out. Replies that came late are dropped with the
    // loop's work below, so no callback of this test runs in the next one.
    net::HttpClient::shared().closeIdleConnections();
    loop.reset();
    runningServer = nullptr;
    m_server.reset();
    AppConfig::reset();
    services::PaymentClient::shared().reset();
    ui::ProgressHud::shared().reset();
    std::error_code ignored;
    if (!m_home.empty()) std::filesystem::remove_all(m_home, ignored);
}

void VeltaroTest::settle() {
    auto& loop = core::RunLoop::main();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleBound);
    // settle(0) runs everything ready and tells whether the loop is idle.
    for (;;) {
        const bool idle = loop.settle(0);
        const int parked = runningServer ? runningServer->parkedCount(loop) : 0;
        if (idle) return;
        if (runningServer && loop.activityCount() <= parked) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        loop.runUntil([] { return false; }, 0.005);
    }
}

void VeltaroTest::advance(double seconds) {
    core::RunLoop::main().advance(seconds);
}

void VeltaroTest::holdRequests(const std::string& path) {
    injectFault(path, server::Fault::of(server::Fault::Kind::Delay, true));
}

bool VeltaroTest::waitForHeld() {
    return core::RunLoop::main().runUntil([this] { return m_server->delayedCount() > 0; }, 5);
}

void VeltaroTest::releaseHeld() {
    m_server->clearFaults();
    m_server->releaseDelayed();
    settle();
}

std::vector<server::LoggedRequest> VeltaroTest::requestsTo(const std::string& path) const {
    std::vector<server::LoggedRequest> found;
    for (auto& entry : m_server->requestLog())
        if (entry.path == path) found.push_back(std::move(entry));
    return found;
}

} // namespace support
