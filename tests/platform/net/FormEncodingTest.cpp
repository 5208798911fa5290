/*
 * Feeds tables of input to the escaping, the body joining and the media type check, and compares
 * exact results. The functions are called directly, with no server or run loop.
 */
#include "platform/net/FormEncoding.h"
#include "platform/net/ContentType.h"

#include <gtest/gtest.h>

namespace {

TEST(FormEncoding, EscapesEveryReservedCharacter) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping works on UTF-8 bytes: each of the two Chinese characters takes three bytes, so
    // three %XX groups. A blank becomes %20, not +.
    const Case cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a+b", "a%2Bb"},
        {"a&b=c", "a%26b%3Dc"},
        {"100%#1", "100%25%231"},
        {"{'SName':'a b'}", "%7B%27SName%27%3A%27a%20b%27%7D"},
        {"/?,;:@$!*()", "%2F%3F%2C%3B%3A%40%24%21%2A%28%29"},
        {"载入", "%E8%BD%BD%E5%85%A5"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::percentEscape(c.text), c.escaped) << c.text;
}

TEST(FormEncoding, JoinsFieldsInOrder) {
    // Names and values are escaped before joining, so the & inside '1&2' turns into %26 while the
    // & between the fields stays a separator.
    EXPECT_EQ(net::formBody({{"Student", "{'a':'1&2'}"}, {"MD5code", "ABC"}}),
              "Student=%7B%27a%27%3A%271%262%27%7D&MD5code=ABC");
    EXPECT_EQ(net::formBody({}), "");
}

TEST(ContentType, MatchesOnTheMediaTypeAlone) {
    const std::vector<std::string> plain{"text/plain"};
    struct Case {
        const char* header;
        bool accepted;
    };
    const Case cases[] = {
        {"text/plain", true},
        {"text/plain; charset=utf-8", true},
        {"Text/Plain;charset=UTF-8", true},
        {" text/plain ; charset=gbk", true},
        {"application/json", false},
        {"application/json; charset=utf-8", false},
        {"text/html", false},
        {"text/plainx", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::isAcceptableContentType(c.header, plain), c.accepted) << c.header;
    EXPECT_TRUE(net::isAcceptableContentType("text/html; charset=utf-8", {"text/plain", "text/html"}));
}

} // namespace
