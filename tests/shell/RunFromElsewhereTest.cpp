// scripts/run called from another folder: the paths given to it mean what they mean there.
#include "tests/shell/ShellProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text, bool executable = false) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    if (executable) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script as it is, in a clone whose build is already done: the build steps it runs (the
// packages, cmake) answer at once, and the program it starts is the one built for these tests. A
// student's folder beside it holds the script, the picture to pick, and receives the pictures and
// the home, all named relative to it.
TEST(RunFromElsewhere, RelativePathsAreTheCallersFolders) {
    const std::string veltaro = shelltest::veltaroPath();
    if (veltaro.empty()) GTEST_SKIP() << "veltaro is not built";
    shelltest::TemporaryFolder work;
    const fs::path clone = fs::path(work.path()) / "clone";
    const fs::path student = fs::path(work.path()) / "student";
    const fs::path tools = fs::path(work.path()) / "tools";
    fs::create_directories(clone / "scripts");
    fs::copy_file(fs::path(VELTARO_SOURCE_DIR) / "scripts" / "run", clone / "scripts" / "run");
    writeFile(clone / "scripts" / "install-deps", "#!/bin/sh\nexit 0\n", true);
    writeFile(tools / "cmake", "#!/bin/sh\nexit 0\n", true);
    fs::create_directories(clone / "build" / "dev" / "shell");
    fs::create_symlink(veltaro, clone / "build" / "dev" / "shell" / "veltaro");
    writeFile(student / "walk.vsh",
              "screen\nshot welcome.png\npick welcome.png\ntap @160,507\nshot found.png\n");

    const std::string command = "cd '" + student.string() + "' && PATH='" + tools.string() + "':\"$PATH\" '" +
                                (clone / "scripts" / "run").string() +
                                "' --script walk.vsh --shots pictures --home home > output.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = readFile(student / "output.txt");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    for (const char* made : {"welcome.png", "found.png", "pictures/001.png", "pictures/shots.txt", "home"})
        EXPECT_TRUE(fs::exists(student / made)) << made << "\n" << output;
    EXPECT_FALSE(fs::exists(clone / "welcome.png"));
    EXPECT_FALSE(fs::exists(clone / "home"));
}

} // namespace
