/*
 * Pins how a Value turns into text and numbers, how JSON is read and written, and what lookups
 * give when the data has another shape than expected. Two tests run tables of cases through text()
 * and integerValue(). The later ones mostly start from parseReply, whose result is tested for
 * success or dereferenced, and then walk down it by key and index. Each test builds its own
 * values, so their order does not matter.
 */
#include "platform/core/Value.h"

#include <gtest/gtest.h>

#include <cmath>

using core::Value;

TEST(Value, TextFollowsThePlatformFormatting) {
    struct Case {
        Value value;
        std::string text;
    };
    // Value::null() and a default Value() are different states with different texts. The date
    // counts seconds from 1970: 1767225600 is 20454 days of 86400 seconds, the start of 2026.
    const Case cases[] = {
        {Value("abc"), "abc"},
        {Value(42), "42"},
        {Value(-7), "-7"},
        {Value(3.0), "3"},
        {Value(0.1), "0.1"},
        {Value(2.5), "2.5"},
        {Value(true), "1"},
        {Value(false), "0"},
        {Value::null(), "<null>"},
        {Value(), "(null)"},
        {Value(Value::Date{1767225600}), "2026-01-01 00:00:00 +0000"},
        // Dates out of any calendar, as a damaged file may hold them, stay within years 1 to 9999.
        {Value(Value::Date{3.7e20}), "9999-12-31 23:59:59 +0000"},
        {Value(Value::Date{-1e216}), "0001-01-01 00:00:00 +0000"},
        {Value(Value::Date{std::nan("")}), "1970-01-01 00:00:00 +0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.text(), c.text);
}

TEST(Value, IntegerValueReadsLeadingDigitsLikeThePlatform) {
    struct Case {
        Value value;
        long long expected;
    };
    // Doubles are cut toward zero, so -3.9 gives -3 and not -4; digits too large for 64 bits stop
    // at the maximum instead of wrapping.
    const Case cases[] = {
        {Value("7abc"), 7},
        {Value("  -12x"), -12},
        {Value("+5"), 5},
        {Value("abc"), 0},
        {Value(""), 0},
        {Value(3.9), 3},
        {Value(-3.9), -3},
        {Value::null(), 0},
        {Value(), 0},
        {Value(true), 1},
        {Value("99999999999999999999"), INT64_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.integerValue(), c.expected) << c.value.text();
    EXPECT_DOUBLE_EQ(Value(" 2.5kg").doubleValue(), 2.5);
    EXPECT_DOUBLE_EQ(Value("x").doubleValue(), 0);
}

TEST(Value, ReplyMustBeAnObjectOrArray) {
    EXPECT_TRUE(Value::parseReply(R"({"a":1})"));
    EXPECT_TRUE(Value::parseReply("[1,2]"));
    // Bare scalars are valid JSON yet refused at the top level, as are blank and cut-off texts.
    for (const char* bad : {"1", "\"text\"", "null", "true", "", " ", "{", "-2", "[1,"})
        EXPECT_FALSE(Value::parseReply(bad)) << bad;
}

TEST(Value, JsonNestedPastTheLimitIsRefusedNotACrash) {
    auto nested = [](int depth, const char* open, const char* close, const char* inner = "1") {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // The limit is inclusive: exactly kMaxJsonDepth levels still parse, one more does not.
    EXPECT_TRUE(Value::parseReply(nested(Value::kMaxJsonDepth, "[", "]")));
    EXPECT_FALSE(Value::parseReply(nested(Value::kMaxJsonDepth + 1, "[", "]")));
    EXPECT_FALSE(Value::parseReply(nested(10000, "[", "]")));
    EXPECT_FALSE(Value::parseReply(nested(100000, "{\"a\":", "}")));
    EXPECT_FALSE(Value::parseReply(nested(10000, "[", "")));  // never closed
    // Brackets inside strings, escaped quotes among them, are no nesting.
    const std::string inString = "[\"" + nested(2000, "[", "") + "\\\"{\"]";
    auto reply = Value::parseReply(inString);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[0].text().size(), 2003u); // 2000 brackets, the "1", a quote, a brace
}

TEST(Value, WrongShapesReadAsMissingNeverCrash) {
    auto reply = *Value::parseReply(R"({"rows":{"a":null},"list":[1,"x"],"n":5})");
    EXPECT_TRUE(reply["rows"][0].isMissing());
    EXPECT_TRUE(reply["list"]["key"].isMissing());
    EXPECT_TRUE(reply["list"][5].isMissing());
    EXPECT_TRUE(reply["list"][-1].isMissing());
    // Looking into a number gives a missing value, and looking into that gives missing again, so a
    // chain of lookups needs no check at each step.
    EXPECT_TRUE(reply["n"]["deeper"][3].isMissing());
    // A key that holds null is present, hence isNull; one step below it is missing, hence
    // "(null)".
    EXPECT_TRUE(reply["rows"]["a"].isNull());
    EXPECT_EQ(reply["rows"]["a"]["b"].text(), "(null)");
    EXPECT_EQ(reply["list"].size(), 2u);
    EXPECT_EQ(reply["n"].size(), 0u);
}

TEST(Value, KeepsKeyOrderAndRoundTripsJson) {
    auto reply = *Value::parseReply(R"({"z":1,"a":"中文","m":[true,null,1.5]})");
    EXPECT_EQ(reply.keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ(reply.toJson(), R"({"z":1,"a":"中文","m":[true,null,1.5]})");
    EXPECT_EQ(*Value::parseReply(reply.toJson()), reply);
}

TEST(Value, BuildingAndComparing) {
    Value v;
    v.set("a", 1).set("b", "x");
    v.set("a", Value()); // setting nothing removes
    EXPECT_FALSE(v.contains("a"));
    Value list;
    list.append(1).append("two");
    EXPECT_EQ(list.size(), 2u);
    // Numbers compare by value across integer and double, but a string never equals the number it
    // spells.
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    Value o1, o2;
    o1.set("a", 1).set("b", 2);
    o2.set("b", 2).set("a", 1);
    // Key order, though kept for output, does not count in equality.
    EXPECT_EQ(o1, o2);
}
