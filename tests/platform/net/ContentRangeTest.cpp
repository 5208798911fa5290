/*
 * Runs header texts through net::parseContentRange and compares the result with an expected range
 * or nullopt. An accepted range must also print back as the very text it was read from.
 */
#include "platform/net/ContentRange.h"

#include <gtest/gtest.h>

TEST(ContentRange, ReadsSpansAndTotalsAndRefusesAnythingElse) {
    using R = net::ContentRange;
    struct Case {
        const char* header;
        std::optional<R> range;
    };
    for (const Case& c : {
             // The end of a span is inclusive, so 0-0/1 is one byte and 0-10/10 is refused. An
             // unknown total or span is held as -1.
             Case{"bytes 400-999/1000", R{400, 999, 1000}},
             Case{"bytes 0-0/1", R{0, 0, 1}},
             Case{"bytes 0-99/*", R{0, 99, -1}},
             Case{"bytes */577328", R{-1, -1, 577328}},
             Case{"bytes */*", std::nullopt},
             Case{"bytes 5-4/10", std::nullopt},
             Case{"bytes 0-10/10", std::nullopt},
             Case{"bytes -1-5/10", std::nullopt},
             Case{"bytes 1 -5/10", std::nullopt},
             Case{"items 0-5/10", std::nullopt},
             Case{"bytes 0-5", std::nullopt},
             Case{"bytes 0-9999999999999999999/*", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(net::parseContentRange(c.header), c.range) << c.header;
        if (c.range) {
            EXPECT_EQ(c.range->text(), c.header);
        }
    }
}
