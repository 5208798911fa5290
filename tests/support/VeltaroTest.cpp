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

#include <filesystem>

namespace support {

namespace {

std::string makeTemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltaro-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

} // namespace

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

    m_server = std::make_unique<server::SchoolServer>();
    ASSERT_TRUE(m_server->start()) << m_server->lastError();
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
    m_server.reset();
    AppConfig::reset();
    services::PaymentClient::shared().reset();
    ui::ProgressHud::shared().reset();
    std::error_code ignored;
    if (!m_home.empty()) std::filesystem::remove_all(m_home, ignored);
}

void VeltaroTest::settle() {
    core::RunLoop::main().settle();
}

void VeltaroTest::advance(double seconds) {
    core::RunLoop::main().advance(seconds);
}

std::vector<server::LoggedRequest> VeltaroTest::requestsTo(const std::string& path) const {
    std::vector<server::LoggedRequest> found;
    for (auto& entry : m_server->requestLog())
        if (entry.path == path) found.push_back(std::move(entry));
    return found;
}

} // namespace support
