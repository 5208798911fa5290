// Files of the home that a damaged disk or an older run left behind, as the fuzz targets found them:
// each must be refused or read, never stop the application.
#include "tests/support/VeltaroTest.h"

#include "platform/core/FileUtil.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

// Binary property lists whose dictionary key holds a NUL character: the property-list library stops
// the process on an assertion when it hands such a key out.
const std::vector<std::string> kNulKeyFiles = {
    // {"a\0b": "x", "login": "YES"}, the key an ASCII string
    bytes({0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd2, 0x01, 0x02, 0x03, 0x04, 0x53,
           0x61, 0x00, 0x62, 0x55, 0x6c, 0x6f, 0x67, 0x69, 0x6e, 0x51, 0x78, 0x53, 0x59, 0x45,
           0x53, 0x08, 0x0d, 0x11, 0x17, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1d}),
    // {"学\0号": "x"}, the key a UTF-16 string
    bytes({0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd1, 0x01, 0x02, 0x63, 0x5b, 0x66,
           0x00, 0x00, 0x53, 0xf7, 0x51, 0x78, 0x08, 0x0b, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00,
           0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14}),
};

class DamagedFileTest : public support::VeltaroTest {};

} // namespace

TEST_F(DamagedFileTest, AKeyWithANulCharacterMakesTheFileDamagedNotTheApplicationStop) {
    auto& defaults = core::UserDefaults::standard();
    for (const auto& file : kNulKeyFiles) {
        EXPECT_FALSE(core::PropertyList::parse(file));

        ASSERT_TRUE(core::writeFileAtomically(defaults.path(), file));
        defaults.reload();
        EXPECT_TRUE(defaults.objectForKey("login").isMissing()) << "nothing is taken from a damaged file";

        // The store goes on working and writes a sound file in its place.
        defaults.setObject(core::Value("10001"), "access_token");
        ASSERT_TRUE(defaults.synchronize());
        defaults.reload();
        EXPECT_EQ(defaults.stringForKey("access_token"), core::Value("10001"));
        defaults.removeObjectForKey("access_token");
        defaults.synchronize();
    }
}
