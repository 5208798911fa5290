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

    // Called by its full path, and by a path relative to the caller's folder with CDPATH exported (where
    // a cd that finds its folder through CDPATH also prints it).
    struct Way {
        const char* name;
        fs::path folder;    // where it is called from
        std::string run;    // the script as named there
        std::string prefix; // the student's folder as named there
    };
    const Way ways[] = {
        {"full path", student, (clone / "scripts" / "run").string(), ""},
        {"relative, CDPATH=.", fs::path(work.path()), "clone/scripts/run", "student/"},
    };
    for (const auto& way : ways) {
        // The script's own paths (shot, pick) are the caller's folder's; the options name the student's.
        const fs::path made[] = {way.folder / "welcome.png", way.folder / "found.png",
                                 student / "pictures/001.png", student / "pictures/shots.txt",
                                 student / "home"};
        for (const auto& path : made)
            fs::remove_all(path);
        const std::string command = "cd '" + way.folder.string() + "' && CDPATH=. PATH='" + tools.string() +
                                    "':\"$PATH\" '" + way.run + "' --script " + way.prefix +
                                    "walk.vsh --shots " + way.prefix + "pictures --home " + way.prefix +
                                    "home > " + way.prefix + "output.txt 2>&1";
        const int status = std::system(command.c_str());
        const std::string output = readFile(student / "output.txt");
        ASSERT_TRUE(WIFEXITED(status)) << way.name << "\n" << output;
        ASSERT_EQ(WEXITSTATUS(status), 0) << way.name << "\n" << output;
        for (const auto& path : made)
            EXPECT_TRUE(fs::exists(path)) << way.name << ": " << path << "\n" << output;
        EXPECT_FALSE(fs::exists(clone / "welcome.png")) << way.name;
        EXPECT_FALSE(fs::exists(clone / "home")) << way.name;
    }
}

} // namespace
