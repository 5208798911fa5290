// The shell's commands against the running application and the test's stand-in server: what they
// print, what they touch, and what they leave alone after Ctrl-C.
#include "platform/core/RunLoop.h"
#include "shell/AppHost.h"
#include "shell/Interruption.h"
#include "shell/Shell.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

class ShellCommandsTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        shell::Interruption::take();
        shell::ShellOptions options;
        options.baseUrl = server().baseUrl();
        options.home = home();
        options.proxyPort = 0;
        m_host = std::make_unique<shell::AppHost>(options);
        std::string error;
        ASSERT_TRUE(m_host->prepare(error)) << error;
        m_host->launch();
        settle();
        m_shell = std::make_unique<shell::Shell>(*m_host, m_out);
    }
    void TearDown() override {
        shell::Interruption::take();
        server().clearFaults();
        server().releaseDelayed();
        m_shell.reset();
        m_host.reset();
        support::VeltaroTest::TearDown();
    }

    // Runs one line; what it printed is in output().
    bool run(const std::string& line) {
        m_out.str("");
        const bool done = m_shell->executeLine(line);
        settle();
        return done;
    }
    std::string output() const { return m_out.str(); }

    std::ostringstream m_out;
    std::unique_ptr<shell::AppHost> m_host;
    std::unique_ptr<shell::Shell> m_shell;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Ctrl-C stops a call whose reply the server holds back; the reply, when it comes during the next
// call, is that call's business no more: only the next call's own answer is printed, once.
TEST_F(ShellCommandsTest, AReplyToAStoppedCallArrivingDuringTheNextCommandIsLeftAlone) {
    injectFault("AppActionName.asmx/GetPublicLogin", server::Fault::delay(30));
    core::RunLoop::main().post([] { shell::Interruption::press(); });
    EXPECT_FALSE(run("call VTHTTPManager GetStateshowHud"));
    EXPECT_EQ(output(), "error: stopped by Ctrl-C\n");
    shell::Interruption::take();

    server().releaseDelayed();
    m_out.str("");
    EXPECT_TRUE(m_shell->executeLine("call VTHTTPManager GetStateshowHud"));
    settle();
    EXPECT_EQ(occurrences(output(), "OK\n"), 1u) << output();
    EXPECT_EQ(output().rfind("OK\n", 0), 0u) << output();
    EXPECT_EQ(requestCount("AppActionName.asmx/GetPublicLogin"), 3)
        << "the launch's, the stopped and the next";
}

} // namespace
