#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

// Descriptions of long lists reach the log as lines of megabytes: what is kept in memory stays
// bounded, and the newest line is always there.
TEST(Log, KeepsABoundedTailOfLongLines) {
    core::clearLog();
    const std::string megabyte(1u << 20, 'x');
    for (int i = 0; i < 40; ++i)
        core::log(megabyte + std::to_string(i));
    const auto& lines = core::logLines();
    const auto kept =
        std::accumulate(lines.begin(), lines.end(), std::size_t{0},
                        [](std::size_t sum, const std::string& line) { return sum + line.size(); });
    EXPECT_LE(kept, 16u << 20);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), megabyte + "39");
    core::log("short");
    EXPECT_TRUE(core::logContains("short"));
    core::clearLog();
}
