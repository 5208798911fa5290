#include "tests/shell/ShellProcess.h"

#include <gtest/gtest.h>

namespace {

// Two stand-in servers never share a port, where requests to the one address would be split between
// their two databases: a second `veltaro-server --port P` beside a first one on P says why it cannot
// listen and ends with status 1.
TEST(ServerPort, ASecondServerOnABusyPortEndsWithStatus1) {
    const std::string program = shelltest::builtProgram("server/veltaro-server");
    if (program.empty()) GTEST_SKIP() << "veltaro-server is not built";
    shelltest::ShellProcess first;
    std::string why;
    ASSERT_TRUE(first.start({"--port", "0"}, false, why, program)) << why;
    const std::string listening = "veltaro-server listening on http://127.0.0.1:";
    ASSERT_TRUE(first.waitFor(listening)) << first.output();
    ASSERT_TRUE(first.waitFor("/")) << first.output();
    const std::string& said = first.output();
    const std::string port = std::to_string(std::stoi(said.substr(said.find(listening) + listening.size())));

    shelltest::ShellProcess second;
    ASSERT_TRUE(second.start({"--port", port}, false, why, program)) << why;
    EXPECT_EQ(second.waitForExit(30), 1) << second.output();
    EXPECT_NE(second.output().find("veltaro-server: cannot listen on 127.0.0.1:" + port +
                                   ": another program listens on that port"),
              std::string::npos)
        << second.output();
}

} // namespace
