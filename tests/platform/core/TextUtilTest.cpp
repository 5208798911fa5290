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

// Server texts are read in one pass: what an entity puts in is never read again, and anything that is
// no entity (an unknown name, no ";", digits naming no character) is kept or marked, never dropped.
TEST(TextUtil, DecodingHtmlEntities) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"A&nbsp;&lt;b&gt;&quot;C&quot;&amp;lt;", "A <b>\"C\"&lt;"},
        {"暑期课程表&nbsp;发布", "暑期课程表 发布"},
        {"固定收益&amp;衍生品", "固定收益&衍生品"},
        {"&ldquo;真题&rdquo;&mdash;&hellip;&apos;", "\u201C真题\u201D\u2014\u2026'"},
        {"&#20013;&#x6587;&#X41;&#39;", "中文A'"},
        {"&#0;&#xD800;&#x110000;&#99999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"&#;&#x;&#12a;&unknown;&#000000000065;&nbsp &amp",
         "&#;&#x;&#12a;&unknown;&#000000000065;&nbsp &amp"},
        {"a & b &&amp; c;", "a & b && c;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::decodingHtmlEntities(c.text), c.expected) << c.text;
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
