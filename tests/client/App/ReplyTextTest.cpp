#include "client/App/Basics/ReplyText.h"

#include <gtest/gtest.h>

namespace {

// The three readings of one field must stay apart: a request sends "<null>" for a null, a label
// shows nothing for a bool, a record shows "1" for it.
TEST(ReplyTextTest, EachReadingKeepsItsOwnMeaning) {
    struct Case {
        const char* name;
        core::Value value;
        core::OptText field;
        std::string scalar;
        std::string shown;
    };
    const Case cases[] = {
        {"missing", core::Value(), std::nullopt, "", ""},
        {"null", core::Value::null(), "<null>", "", ""},
        {"string", core::Value("1401"), "1401", "1401", "1401"},
        {"empty string", core::Value(""), "", "", ""},
        {"integer", core::Value(7), "7", "7", "7"},
        {"bool", core::Value(true), "1", "", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldText(c.value), c.field) << c.name;
        EXPECT_EQ(scalarText(c.value), c.scalar) << c.name;
        EXPECT_EQ(shownText(c.value), c.shown) << c.name;
    }
    EXPECT_EQ(scalarText(core::Value::array()), "") << "a list is no label text";
}

} // namespace
