/*
 * Archives values and reads them back, in one piece and element by element, and checks both the
 * values and the written bytes. records() and sharingRecords() supply values; ArchiveBuilder makes
 * archives by hand, filling a table of objects that name one another by index and choosing one as
 * the root. libplist serves as a second reader of the written layout. The tests share no state;
 * within a builder, an object's index is known once it has been added.
 */
#include "platform/core/KeyedArchive.h"
#include "platform/core/LargeBuffer.h"
#include "platform/core/PlistNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using core::KeyedArchive;
using core::PlistNode;
using core::Value;

namespace {

// Builds archives by hand, the way the platform's archiver lays them out, to read what this code
// did not write itself.
class ArchiveBuilder {
public:
    // The text $null takes slot 0 first, so index 0 stands for nil and the next object added gets
    // index 1.
    ArchiveBuilder() : m_objects(plist_new_array()) { add(plist_new_string("$null")); }

    // The table takes over the node, so the caller must neither free it nor add it a second time.
    // The returned index is what other objects use to refer to it.
    uint64_t add(plist_t node) {
        plist_array_append_item(m_objects.get(), node);
        return plist_array_get_size(m_objects.get()) - 1;
    }
    // Adds a new entry even if the name is already there, so keep the index when several objects
    // share a class.
    uint64_t addClass(const char* name) {
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "$classname", plist_new_string(name));
        plist_t classes = plist_new_array();
        plist_array_append_item(classes, plist_new_string(name));
        plist_dict_set_item(dict, "$classes", classes);
        return add(dict);
    }
    static plist_t uids(std::initializer_list<uint64_t> list) {
        plist_t array = plist_new_array();
        for (uint64_t uid : list)
            plist_array_append_item(array, plist_new_uid(uid));
        return array;
    }
    static plist_t object(uint64_t classUid) {
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "$class", plist_new_uid(classUid));
        return dict;
    }
    // Frees the old node and takes over the new one; the slot must have been added before. An
    // object that contains itself needs this, since its index has to be known before its contents
    // are made.
    void set(uint64_t slot, plist_t node) {
        plist_array_set_item(m_objects.get(), node, static_cast<uint32_t>(slot));
    }

    std::string bytes(uint64_t root, const char* archiver = "NSKeyedArchiver") {
        PlistNode archive(plist_new_dict());
        plist_dict_set_item(archive.get(), "$archiver", plist_new_string(archiver));
        plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "root", plist_new_uid(root));
        plist_dict_set_item(archive.get(), "$top", top);
        // The copy leaves the table with the builder. Handing over the table itself would give it
        // two owners, and both would free it.
        plist_dict_set_item(archive.get(), "$objects", plist_copy(m_objects.get()));
        return archive.toBinary().value();
    }

private:
    // Slot numbers are the references, so entries may be replaced but must not be moved or
    // removed.
    PlistNode m_objects;
};

Value records() {
    Value first = Value::object();
    first.set("titleStr", "第一讲 会计要素");
    first.set("videoDownloadStatus", 3);
    first.set("videoDownloadProgress", 0.5);
    first.set("videoFileSize", 5LL * 1024 * 1024 * 1024);
    Value second = Value::object();
    second.set("titleStr", "第一讲 会计要素"); // the same text twice is stored once
    second.set("flag", false);
    second.set("nothing", nullptr);
    second.set("when", Value::Date{1767225600.5});
    second.set("raw", Value(Value::Bytes{1, 2, 3}));
    second.set("empty", Value::array());
    return Value::array().append(first).append(second).append(Value::object());
}

// Records as a download list holds them, with what the writer shares between records: a record's text
// or number equal to the one at the same place of the record before, of the same kind or of another.
Value sharingRecords() {
    auto record = [](const char* title, Value status, Value progress) {
        Value r = Value::object();
        r.set("titleStr", title);
        r.set("sectionStr", "第一章");
        r.set("videoDownloadStatus", std::move(status));
        r.set("videoDownloadProgress", std::move(progress));
        return r;
    };
    Value nested = record("第3讲", "4", 0.5);
    Value more = Value::object();
    more.set("titleStr", "第1讲");
    nested.set("more", more);
    // 4, 4.0, "4" and true must each come back as their own kind, while 0.5 occurs in three
    // records running. The last title equals the section text of all four records, and -0.0 equals
    // 0.0 in a comparison, so it takes the sign bit to show a loss.
    return Value::array()
        .append(record("第1讲", 4, 0.5))
        .append(record("第2讲", 4.0, 0.5))
        .append(nested)
        .append(record("第一章", true, -0.0));
}

// Takes two digits at a time: "6270" gives the bytes 62 and 70. An odd digit at the end is
// dropped, and an empty string gives no bytes.
std::string fromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

} // namespace

// The files of earlier runs: the archive of these records is byte for byte what the application has
// always written, and reads back with every value of its own kind.
TEST(KeyedArchive, WritesTheBytesOfEarlierRunsAndReadsThemBack) {
    const std::string stored = fromHex("62706c69737430305624636c617373574e532e6b6579735a4e532e6f626a6563"
                                       "747355246e756c6c587469746c655374728003637b2c00318bb280045a736563"
                                       "74696f6e5374728005637b2c4e007ae080065f1013766964656f446f776e6c6f"
                                       "61645374617475738007100480085f1015766964656f446f776e6c6f61645072"
                                       "6f67726573738009233fe0000000000000800a5f10134e534d757461626c6544"
                                       "696374696f6e6172795c4e5344696374696f6e617279584e534f626a65637458"
                                       "24636c61737365735a24636c6173736e616d65a3141516d217181914a405090d"
                                       "11a4070b0f13800bd30102001b1c1d8002637b2c00328bb2800d234010000000"
                                       "000000800ea405090d11a4210b2313d301020024251d800c637b2c00338bb280"
                                       "1051348011546d6f72658012a105a107d30102002e2f1d8013a505090d112da5"
                                       "290b2b1331d301020032331d800f0980152380000000000000008016a405090d"
                                       "11a40b0b3739d30102003a3b1d80145e4e534d757461626c654172726179574e"
                                       "534172726179a33e3f16d21718403ea41f27353d8017d20200424354726f6f74"
                                       "8001d14546af101803441e0406080a0c0e10121a26202234282a2c303c363841"
                                       "582476657273696f6e592461726368697665725424746f7058246f626a656374"
                                       "7312000186a05f100f4e534b657965644172636869766572d4494a4b4c4d4e47"
                                       "480008000f00170022002800310033003a003c00470049005000520068006a00"
                                       "6c006e008600880091009300a900b600bf00c800d300d700dc00e100e600e800"
                                       "ef00f100f800fa01030105010a010f01160118011f012101230125012a012c01"
                                       "2e013001370139013f0145014c014e014f0151015a015c01610166016d016f01"
                                       "7e0186018a018f01940196019b01a001a201a501c001c901d301d801e101e601"
                                       "f800000000000002010000000000000050000000000000004f00000000000002"
                                       "01");
    // Equal bytes pin more than equal values: the order of the objects, which of them are shared
    // and how wide offsets and references are.
    EXPECT_EQ(KeyedArchive::archive(sharingRecords()), stored);

    auto back = KeyedArchive::unarchive(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), sharingRecords().toJson());
    // The kind is asked of each status: a writer that shared the 4 of record 0 with record 1 would
    // bring back an integer where a real was stored.
    EXPECT_EQ((*back)[0]["videoDownloadStatus"].type(), Value::Type::Integer);
    EXPECT_EQ((*back)[1]["videoDownloadStatus"].type(), Value::Type::Real);
    EXPECT_EQ((*back)[2]["videoDownloadStatus"].type(), Value::Type::String);
    EXPECT_EQ((*back)[3]["videoDownloadStatus"].type(), Value::Type::Bool);
    EXPECT_EQ((*back)[2]["more"]["titleStr"], Value("第1讲"));
    EXPECT_EQ((*back)[3]["titleStr"], Value("第一章"));
    // -0.0 == 0.0 holds, so a plain comparison would not notice a lost sign.
    EXPECT_TRUE(std::signbit((*back)[3]["videoDownloadProgress"].doubleValue()));
}

// A list archived and read element by element is the same file and the same elements as the whole
// array: records whose keys and values change from one to the next, drop out and come back, nested
// records between them, and elements that are no records.
TEST(KeyedArchive, ListsElementByElementAreTheSameAsWholeArrays) {
    Value list = sharingRecords();
    Value shorter = Value::object();
    shorter.set("titleStr", "第1讲");
    list.append(shorter).append(Value::object()).append("第一章").append(4);
    // Full records return after a short one, an empty one, a text and a number, so nothing the
    // writer remembers of earlier records may go wrong across the gap.
    list.append(sharingRecords()[0]).append(sharingRecords()[1]).append(sharingRecords()[3]);
    auto made = [&list](std::size_t i) { return list[i]; };
    const auto bytes = KeyedArchive::archiveList(list.size(), made);
    // Two empty optionals would be equal as well, so the next line makes sure that there are
    // bytes.
    EXPECT_EQ(bytes, KeyedArchive::archive(list));
    ASSERT_TRUE(bytes);

    Value read = Value::array();
    EXPECT_TRUE(
        KeyedArchive::unarchiveList(*bytes, [&read](Value&& element) { read.append(std::move(element)); }));
    EXPECT_EQ(read.toJson(), list.toJson());

    // Files whose root is no list, or that are damaged, are refused as unarchive() refuses them.
    const std::string notLists[] = {KeyedArchive::archive(Value::object().set("k", "v")).value(),
                                    KeyedArchive::archive(Value("text")).value(), bytes->substr(0, 100), ""};
    for (const std::string& file : notLists)
        EXPECT_FALSE(KeyedArchive::unarchiveList(file, [](Value&&) {}));
    EXPECT_EQ(KeyedArchive::archiveList(0, made), KeyedArchive::archive(Value::array()));
}

// A list whose texts outgrow the heap's blocks, so that the writer maps their bytes on its own: the
// same file as the whole array, and every record read back.
TEST(KeyedArchive, ListsBeyondTheHeapsBlocksReadBackWhole) {
    constexpr std::size_t kCount = 3'000;
    const std::string filler(3'000, 'x');
    // The number leads the title and ends the path, so no two of the long texts are equal and none
    // can be stored once for several records.
    auto made = [&filler](std::size_t i) {
        const std::string n = std::to_string(i);
        return Value::object()
            .set("videoId", "C7F3A1B2D4E5" + n)
            .set("titleStr", n + filler)
            .set("videoPath", filler + n)
            .set("videoDownloadStatus", static_cast<std::int64_t>(i % 5));
    };
    const auto bytes = KeyedArchive::archiveList(kCount, made);
    ASSERT_TRUE(bytes);
    // Two texts of over 3,000 bytes in 3,000 records: more than 18,000,000 bytes, which shows that
    // the texts were written out in full.
    ASSERT_GT(bytes->size(), 2 * kCount * filler.size());
    Value whole = Value::array();
    for (std::size_t i = 0; i < kCount; ++i)
        whole.append(made(i));
    EXPECT_TRUE(bytes == KeyedArchive::archive(whole));

    std::size_t read = 0;
    bool same = true;
    EXPECT_TRUE(KeyedArchive::unarchiveList(*bytes, [&](Value&& record) {
        // read is the index of the record at hand, so it is raised after the comparison. Once same
        // is false, later records are counted but no longer compared.
        same = same && record == made(read);
        ++read;
    }));
    EXPECT_EQ(read, kCount);
    EXPECT_TRUE(same);
}

// An array that grows from the heap's blocks into one mapped on its own keeps what it held.
TEST(KeyedArchive, LargeBuffersKeepTheirContentsAsTheyGrow) {
    using Row = std::array<std::uint64_t, 8>;
    std::vector<Row, core::LargeBufferAllocator<Row>> rows;
    // A row is 64 bytes, so this many rows take twice kLargeBufferBytes. Nothing is reserved, so
    // push_back has to move the rows as the array grows past that size.
    const std::size_t count = 2 * core::kLargeBufferBytes / sizeof(Row);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(Row{i, 0, 0, 0, 0, 0, 0, ~i});
    bool same = true;
    for (std::size_t i = 0; i < count; ++i)
        same = same && rows[i][0] == i && rows[i][7] == ~i;
    EXPECT_TRUE(same);
    rows.resize(10);
    // Ten rows are 640 bytes; shrink_to_fit asks for a block of about that size, and row 9 must
    // still hold its complement afterwards.
    rows.shrink_to_fit();
    EXPECT_EQ(rows[9][7], ~std::size_t{9});
}

TEST(KeyedArchive, RoundTripsNestedValues) {
    const Value tree = records();
    auto bytes = KeyedArchive::archive(tree);
    ASSERT_TRUE(bytes);
    auto back = KeyedArchive::unarchive(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree) << back->toJson();
    EXPECT_EQ((*back)[0].keys(), tree[0].keys());
    EXPECT_EQ((*back)[0]["videoDownloadStatus"].type(), Value::Type::Integer);
    EXPECT_EQ((*back)[1]["nothing"].type(), Value::Type::Null);
    EXPECT_EQ((*back)[1]["flag"].type(), Value::Type::Bool);
}

TEST(KeyedArchive, WritesThePlatformLayout) {
    auto bytes = KeyedArchive::archive(records()).value();
    ASSERT_EQ(bytes.substr(0, 8), "bplist00");
    // Read by libplist instead of unarchive(), so an error that the writer and its own reader
    // share would still show.
    PlistNode archive = PlistNode::parse(bytes);
    ASSERT_TRUE(archive);
    plist_t root = archive.get();
    EXPECT_EQ(plist_string_val_compare(plist_dict_get_item(root, "$archiver"), "NSKeyedArchiver"), 0);
    EXPECT_EQ(plist_uint_val_compare(plist_dict_get_item(root, "$version"), 100000), 0);
    plist_t rootUid = plist_dict_get_item(plist_dict_get_item(root, "$top"), "root");
    // The root is an index into $objects, not the array itself. The next steps follow it, so the
    // test stops here if it is of another kind.
    ASSERT_EQ(plist_get_node_type(rootUid), PLIST_UID);
    plist_t objects = plist_dict_get_item(root, "$objects");
    EXPECT_EQ(plist_string_val_compare(plist_array_get_item(objects, 0), "$null"), 0);

    uint64_t uid = 0;
    plist_get_uid_val(rootUid, &uid);
    plist_t array = plist_array_get_item(objects, static_cast<uint32_t>(uid));
    EXPECT_EQ(plist_array_get_size(plist_dict_get_item(array, "NS.objects")), 3u);
    plist_get_uid_val(plist_dict_get_item(array, "$class"), &uid);
    plist_t arrayClass = plist_array_get_item(objects, static_cast<uint32_t>(uid));
    EXPECT_EQ(plist_string_val_compare(plist_dict_get_item(arrayClass, "$classname"), "NSMutableArray"), 0);

    int copies = 0;
    // The title stands in two of the records but must be one object. Nodes that are no strings do
    // not compare equal, so the whole table can be walked.
    for (uint32_t i = 0; i < plist_array_get_size(objects); ++i)
        if (plist_string_val_compare(plist_array_get_item(objects, i), "第一讲 会计要素") == 0) ++copies;
    EXPECT_EQ(copies, 1);
}

TEST(KeyedArchive, ReadsImmutableClassesStringObjectsAndSharedReferences) {
    ArchiveBuilder b;
    // The indexes run from 1: the three classes take 1 to 3, the key 4, the text object 5, the
    // record 6 and the array 7.
    uint64_t arrayClass = b.addClass("NSArray");
    uint64_t dictClass = b.addClass("NSDictionary");
    uint64_t stringClass = b.addClass("NSMutableString");
    uint64_t key = b.add(plist_new_string("videoId"));
    // A text can also be an object with a class and its characters under NS.string; the reader has
    // to yield the same plain text.
    plist_t textObject = ArchiveBuilder::object(stringClass);
    plist_dict_set_item(textObject, "NS.string", plist_new_string("A1B2"));
    uint64_t text = b.add(textObject);
    plist_t dict = ArchiveBuilder::object(dictClass);
    plist_dict_set_item(dict, "NS.keys", ArchiveBuilder::uids({key}));
    plist_dict_set_item(dict, "NS.objects", ArchiveBuilder::uids({text}));
    uint64_t record = b.add(dict);
    plist_t array = ArchiveBuilder::object(arrayClass);
    // The same index twice is sharing, not a loop: the record has to be read out in both places.
    plist_dict_set_item(array, "NS.objects", ArchiveBuilder::uids({record, record}));
    uint64_t root = b.add(array);

    auto back = KeyedArchive::unarchive(b.bytes(root));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1]["videoId"], Value("A1B2"));
}

TEST(KeyedArchive, RefusesBrokenArchives) {
    auto valid = KeyedArchive::archive(records()).value();

    ArchiveBuilder cycle;
    uint64_t arrayClass = cycle.addClass("NSMutableArray");
    // A text holds slot 2 until the array that refers to slot 2 replaces it.
    uint64_t slot = cycle.add(plist_new_string("$null"));
    plist_t selfContaining = ArchiveBuilder::object(arrayClass);
    plist_dict_set_item(selfContaining, "NS.objects", ArchiveBuilder::uids({slot}));
    cycle.set(slot, selfContaining);

    ArchiveBuilder unknown;
    uint64_t unknownRoot = unknown.add(ArchiveBuilder::object(unknown.addClass("DWDownloadItem")));

    ArchiveBuilder outside;
    uint64_t listClass = outside.addClass("NSArray");
    plist_t dangling = ArchiveBuilder::object(listClass);
    // The table ends at index 2: $null, the class and this array.
    plist_dict_set_item(dangling, "NS.objects", ArchiveBuilder::uids({99}));
    uint64_t danglingRoot = outside.add(dangling);

    ArchiveBuilder mismatch;
    plist_t lopsided = ArchiveBuilder::object(mismatch.addClass("NSDictionary"));
    uint64_t k = mismatch.add(plist_new_string("k"));
    // Two keys and one object: pairing them by position would read past the shorter list.
    plist_dict_set_item(lopsided, "NS.keys", ArchiveBuilder::uids({k, k}));
    plist_dict_set_item(lopsided, "NS.objects", ArchiveBuilder::uids({k}));
    uint64_t lopsidedRoot = mismatch.add(lopsided);

    // Forty arrays, each holding the next one twice: 2^40 elements once read out.
    ArchiveBuilder doubling;
    uint64_t doublingClass = doubling.addClass("NSArray");
    uint64_t innermost = doubling.add(plist_new_string("x"));
    // innermost moves outward: the text is 2, the first array 3 and the last 42, which serves as
    // the root. A table of 43 objects thus stands for 2^40 texts.
    for (int level = 0; level < 40; ++level) {
        plist_t twice = ArchiveBuilder::object(doublingClass);
        plist_dict_set_item(twice, "NS.objects", ArchiveBuilder::uids({innermost, innermost}));
        innermost = doubling.add(twice);
    }

    struct Case {
        const char* what;
        std::string bytes;
    };
    // Cutting 20 bytes takes off most of the 32-byte trailer, so the file no longer ends in a
    // whole one. A root of 0 names $null, which is no value to return.
    const Case cases[] = {
        {"empty", ""},
        {"shared arrays doubling forty times", doubling.bytes(innermost)},
        {"truncated", valid.substr(0, valid.size() - 20)},
        {"plain property list", PlistNode::fromValue(Value::array().append("x")).toBinary().value()},
        {"other archiver", ArchiveBuilder().bytes(0, "NSArchiver")},
        {"nil root", ArchiveBuilder().bytes(0)},
        {"cycle", cycle.bytes(slot)},
        {"unknown class", unknown.bytes(unknownRoot)},
        {"reference outside the table", outside.bytes(danglingRoot)},
        {"keys and objects of different length", mismatch.bytes(lopsidedRoot)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(KeyedArchive::unarchive(c.bytes)) << c.what;

    // A null root cannot be written, matching the nil root refused above.
    EXPECT_FALSE(KeyedArchive::archive(Value()));
}
