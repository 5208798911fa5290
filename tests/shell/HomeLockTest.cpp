// One home, one shell: a second shell started on a home in use ends at once, and a shell that was
// killed leaves its home free for the next.
#include "tests/shell/ShellProcess.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Every file below the home with what it holds.
std::map<std::string, std::string> filesBelow(const std::string& home) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(HomeLock, ASecondShellOnAHomeInUseEndsAtOnceAndAKilledShellLeavesTheHomeFree) {
    shelltest::TemporaryFolder home;
    shelltest::ShellProcess first;
    std::string why;
    if (!first.start({"--home", home.path()}, false, why)) GTEST_SKIP() << why;
    first.write("defaults access_token\n");
    ASSERT_TRUE(first.waitFor("access_token=")) << first.output();
    const auto files = filesBelow(home.path());

    shelltest::ShellProcess second;
    ASSERT_TRUE(second.start({"--home", home.path()}, false, why)) << why;
    second.closeInput();
    EXPECT_EQ(second.waitForExit(), 1) << second.output();
    EXPECT_NE(second.output().find("veltaro: the home " + home.path() + " is in use by another process"),
              std::string::npos)
        << second.output();
    EXPECT_TRUE(filesBelow(home.path()) == files) << "the second shell changed the first one's files";
    first.write("defaults access_token\n");
    EXPECT_TRUE(first.waitFor("access_token=")) << first.output();

    first.signal(SIGKILL);
    EXPECT_EQ(first.waitForExit(), -1);
    shelltest::ShellProcess third;
    ASSERT_TRUE(third.start({"--home", home.path()}, false, why)) << why;
    third.write("defaults access_token\n");
    EXPECT_TRUE(third.waitFor("access_token=")) << third.output();
    third.closeInput();
    EXPECT_EQ(third.waitForExit(), 0) << third.output();
}

} // namespace
