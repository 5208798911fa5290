#include "platform/core/TextUtil.h"

#include <gtest/gtest.h>

// Entities in server texts are replaced one pass each, left to right: what a replacement puts in is
// never read again, and an empty pattern leaves the text alone instead of looping.
TEST(TextUtil, ReplacingOccurrences) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"暑期课程表&nbsp;发布&nbsp;", "&nbsp;", " ", "暑期课程表 发布 "},
        {"&amp;amp;", "&amp;", "&", "&amp;"},
        {"aaa", "aa", "b", "ba"},
        {"a&b", "&", "&amp;", "a&amp;b"},
        {"100%%", "%%", "%", "100%"},
        {"no match", "&nbsp;", " ", "no match"},
        {"text", "", "x", "text"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::replacingOccurrences(c.text, c.from, c.to), c.expected) << c.text << " / " << c.from;
}

TEST(TextUtil, DecodingHtmlEntities) {
    EXPECT_EQ(core::decodingHtmlEntities("A&nbsp;&lt;b&gt;&quot;C&quot;&amp;lt;"), "A <b>\"C\"&lt;");
}

TEST(TextUtil, TrimsTheGivenBlanksAtBothEndsOnly) {
    EXPECT_EQ(core::trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(core::trim(" \t\r\n"), "");
    EXPECT_EQ(core::trim(""), "");
    // With a narrower set the other blanks stay, as the script grammar wants.
    EXPECT_EQ(core::trim(" x\r ", " \t"), "x\r");
}

// A shown text is compared without what a reader cannot see at its ends, full-width spaces
// included, in any mix; the blanks inside stay.
TEST(TextUtil, TrimsShownTextOfAsciiAndFullWidthBlanks) {
    const std::string ideographic = "\xE3\x80\x80";
    EXPECT_EQ(core::trimShown(" " + ideographic + "\t更  改" + ideographic + " \n"), "更  改");
    EXPECT_EQ(core::trimShown(ideographic + " " + ideographic), "");
    EXPECT_EQ(core::trimShown("a" + ideographic + "b"), "a" + ideographic + "b");
    EXPECT_EQ(core::trimShown(""), "");
}
