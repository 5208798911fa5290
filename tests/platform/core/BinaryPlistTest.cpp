/*
 * Checks the binary property list code against libplist in both directions, then gives it files
 * encoded by hand that must be refused or have their dates corrected; broken UTF-8 goes straight
 * to the repairing function. The hand-made files come from bplist(), where an object refers to
 * another by its position in the list passed in. The tests share no state and can run in any
 * order.
 */
#include "platform/core/KeyedArchive.h"
#include "platform/core/PlistNode.h"
#include "platform/core/PropertyList.h"
#include "platform/core/PropertyListReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using core::PlistNode;
using core::PropertyList;
using core::PropertyListReader;
using core::Value;

namespace {

// Every kind and every size class of the binary format: counts past the marker's nibble, one- to
// eight-byte integers, texts that need UTF-16 and surrogate pairs, more than 256 objects (two-byte
// references) and offsets past 255.
Value everyKind() {
    Value numbers = Value::array();
    for (int i = 0; i < 300; ++i)
        numbers.append(i * 1000);
    Value tree = Value::object();
    tree.set("ascii", "plain");
    tree.set("chinese", "会计要素与会计等式");
    tree.set("emoji", "\xF0\x9F\x98\x80x");
    tree.set("empty", "");
    tree.set("long", std::string(300, 'a'));
    tree.set("negative", -1);
    tree.set("min", std::numeric_limits<long long>::min());
    tree.set("max", std::numeric_limits<long long>::max());
    // 2^32 - 1 fills four bytes with ones. Integers of one, two and four bytes are unsigned in
    // this format, so it must not come back as -1.
    tree.set("word", 4294967295LL);
    tree.set("real", 0.1);
    tree.set("when", Value::Date{1767225600.5});
    tree.set("bytes", Value(Value::Bytes(20, 0xAB)));
    tree.set("yes", true);
    tree.set("no", false);
    tree.set("numbers", numbers);
    tree.set("nested", Value::object().set("list", Value::array().append(Value::object())));
    return tree;
}

// High byte first: 300 gives 01 2C. Values above 65535 lose their upper bits. The braces build the
// string from two characters, so a zero byte stays in it.
std::string twoBytes(std::uint64_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::string eightBytes(std::uint64_t value) {
    std::string out;
    for (int shift = 56; shift >= 0; shift -= 8)
        out += static_cast<char>(value >> shift & 0xFF);
    return out;
}

// A binary property list of the given encoded objects, the first at the top; offsets and references
// take two bytes (write references with twoBytes).
std::string bplist(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::string table;
    for (const auto& object : objects) {
        table += twoBytes(out.size());
        out += object;
    }
    std::uint64_t tableOffset = out.size();
    out += table;
    // The 32-byte trailer: six zero bytes, the widths of an offset and of a reference, then the
    // object count, the top object's index 0 and the table's position.
    out += std::string(6, '\0') + "\x02\x02";
    return out + eightBytes(objects.size()) + eightBytes(0) + eightBytes(tableOffset);
}

} // namespace

TEST(BinaryPlist, ReadsWhatLibplistWritesAndLibplistReadsWhatItWrites) {
    const Value tree = everyKind();
    auto ours = PropertyList::serialize(tree, PropertyList::Format::Binary);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->substr(0, 8), "bplist00");
    PlistNode theirs = PlistNode::parse(*ours);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(PlistNode::toValue(theirs.get()).value_or(Value()), tree);

    auto written = PlistNode::fromValue(tree).toBinary();
    ASSERT_TRUE(written);
    EXPECT_EQ(PropertyList::parse(*written).value_or(Value()), tree);
}

TEST(BinaryPlist, RefusesFilesThatPointOutsideLoopOrExplode) {
    // Forty arrays, each holding the next one twice: 2^40 elements once read out.
    std::vector<std::string> doubling;
    // Object i is an array (A2: two references) naming object i + 1 twice, and object 40 is the
    // text x. The file takes just 324 bytes, so its size gives no warning.
    for (std::uint64_t i = 0; i < 40; ++i)
        doubling.push_back("\xA2" + twoBytes(i + 1) + twoBytes(i + 1));
    doubling.push_back("\x51x");
    std::vector<std::string> deep;
    for (std::uint64_t i = 0; i < 600; ++i)
        deep.push_back("\xA1" + twoBytes(i + 1));
    deep.push_back("\x51x");
    std::string valid = bplist({"\xA1" + twoBytes(1), "\x51x"});
    std::string topOutside = valid;
    // The last eight bytes hold the table's position and the eight before them the top index, so
    // this makes the top object 5 in a file that has two.
    topOutside[topOutside.size() - 9] = 5;
    std::string tableOutside = valid;
    // Position 120 in a file of 49 bytes; the true one is 13.
    tableOutside[tableOutside.size() - 1] = 120;

    struct Case {
        const char* what;
        std::string bytes;
    };
    // 5F 10 FF announces 255 characters where three follow. AF 13 puts the count in eight bytes;
    // added to a position, 2^64 - 1 would wrap round. D1 is a dictionary of one pair whose key,
    // object 1, is an integer.
    const Case cases[] = {
        {"an array holding itself", bplist({"\xA1" + twoBytes(0)})},
        {"a reference outside the table", bplist({"\xA1" + twoBytes(7)})},
        {"a text longer than the file", bplist({std::string("\x5F\x10\xFF", 3) + "abc"})},
        {"a count of 2^64 - 1", bplist({std::string("\xAF\x13") + eightBytes(~0ull)})},
        {"a key that is a number",
         bplist({"\xD1" + twoBytes(1) + twoBytes(2), std::string("\x10\x01"), "\x51x"})},
        {"a reference", bplist({std::string("\x80\x01", 2)})},
        {"shared references doubling forty times", bplist(doubling)},
        {"600 nested arrays", bplist(deep)},
        {"the top outside the table", topOutside},
        {"the offset table outside the file", tableOutside},
    };
    ASSERT_TRUE(PropertyList::parse(valid));
    for (const Case& c : cases) {
        EXPECT_FALSE(PropertyList::parse(c.bytes)) << c.what;
        EXPECT_FALSE(core::KeyedArchive::unarchive(c.bytes)) << c.what;
    }
}

TEST(BinaryPlist, DatesBeyondAnyCalendarBecomeTheReferenceDate) {
    for (double since2001 :
         {1e163, -1e13, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // 33 marks a date, an eight-byte double of seconds since 2001; bit_cast carries the bits
        // of NaN and infinity over unchanged.
        std::string date = "\x33" + eightBytes(std::bit_cast<std::uint64_t>(since2001));
        auto value =
            PropertyList::parse(bplist({"\xA2" + twoBytes(1) + twoBytes(2), date, "\x33" + eightBytes(0)}));
        ASSERT_TRUE(value) << since2001;
        EXPECT_EQ((*value)[0], (*value)[1]) << since2001;
        EXPECT_EQ((*value)[0].text(), "2001-01-01 00:00:00 +0000");
    }
}

TEST(BinaryPlist, TextsAreMadeValidUtf8) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        std::string in;
        std::string out;
    };
    // E4 BC is a valid beginning of a character, hence one replacement, while A0 cannot follow ED,
    // so those three bytes are replaced singly. The literal holding FF is split because b would
    // otherwise be read as another hex digit.
    const Case cases[] = {
        {"会计 abc \xF0\x9F\x98\x80", "会计 abc \xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\xE4\xBC", r},                     // cut short: one replacement for the whole beginning
        {"\xC0\xAF", r + r},                 // an overlong form
        {"\xED\xA0\x80", r + r + r},         // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", r + r + r + r}, // above U+10FFFF
        {"\xE4\xBC"
         "x",
         r + "x"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(PropertyListReader::makeValidUtf8(text), c.in != c.out) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}
