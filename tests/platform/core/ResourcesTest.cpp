/*
 * Checks how Sandbox finds files in a resources folder, pictures by name and screen scale, other
 * files by name and type. Each test fills a temporary folder with one-byte files, since only their
 * names matter, and compares the path found with the one expected. Names that could lead out of
 * the folder must find nothing.
 */
#include "platform/core/FileUtil.h"
#include "platform/core/Sandbox.h"
#include "tests/platform/core/TempHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A resources folder of its own for one test; the search beside the program comes back after.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { core::Sandbox::setBundle(m_folder.path()); }
    void TearDown() override { core::Sandbox::setBundle(""); }
    void put(const std::string& name) {
        ASSERT_TRUE(core::writeFileAtomically(m_folder.path() + "/" + name, "x"));
    }
    std::string path(const std::string& name) const { return m_folder.path() + "/" + name; }

    TempHome m_folder;
};

TEST_F(ResourcesTest, PicturesResolveToTheBestScaleForTheScreen) {
    for (const char* file :
         {"arrow.png", "arrow@2x.png", "arrow@3x.png", "wide@2x.png", "l_ rectangle@2x.png",
          "l_ rectangle@3x.png", "a@3x副本.png", "a@3x副本@2x.png", "框@2x.png"})
        put(file);
    struct Case {
        const char* name;
        double screen;
        const char* file; // "" when nothing resolves
        double scale;
    };
    const Case cases[] = {
        {"arrow", 2, "arrow@2x.png", 2},
        {"arrow.png", 2, "arrow@2x.png", 2},
        {"arrow@2x.png", 1, "arrow.png", 1},
        {"arrow@3x", 2, "arrow@2x.png", 2},
        {"arrow@1x.png", 3, "arrow@3x.png", 3},
        {"arrow.jpg", 1.5, "arrow@2x.png", 2},
        {"wide.png", 3, "wide@2x.png", 2}, // only one scale: the finest there is
        {"wide", 1, "wide@2x.png", 2},
        {"l_ rectangle@2x.png", 1, "l_ rectangle@2x.png", 2},
        {"a@3x副本.png", 2, "a@3x副本@2x.png", 2}, // a scale inside a name is part of it
        {"框.png", 2, "框@2x.png", 2},
        {"missing@2x.png", 2, "", 0},
        {"", 2, "", 0},
        {"../arrow.png", 2, "", 0},
        {"sub/arrow.png", 2, "", 0},
        {"@2x.png", 2, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = core::Sandbox::imageFile(c.name, c.screen);
        if (*c.file == '\0') {
            EXPECT_FALSE(file);
            continue;
        }
        // An assertion, because the lines below dereference the result.
        ASSERT_TRUE(file);
        EXPECT_EQ(file->path, path(c.file));
        EXPECT_EQ(file->scale, c.scale);
    }
}

TEST_F(ResourcesTest, FilesByNameAndType) {
    put("example.utf8.srt");
    put("notes");
    EXPECT_EQ(core::Sandbox::pathForResource("example.utf8", "srt").value_or(""), path("example.utf8.srt"));
    EXPECT_EQ(core::Sandbox::pathForResource("notes", "").value_or(""), path("notes"));
    // The type is what follows the whole name: example.utf8.srt is not found as example with srt.
    EXPECT_FALSE(core::Sandbox::pathForResource("example", "srt"));
    EXPECT_FALSE(core::Sandbox::pathForResource("../example.utf8", "srt"));
    EXPECT_FALSE(core::Sandbox::pathForResource("", ""));
}

} // namespace
