/*
 * Checks how ZYFood::menuFromXML turns a news reply into items, with no server or screen involved.
 * The helpers item() and document() assemble a reply, read() flattens the parsed items into plain
 * rows, and a table of cases compares those rows field by field. A reply that cannot be parsed
 * gives an empty list, not an error or a partial one. The last test passes its XML straight to the
 * reader, since it needs its own document type.
 */
#include "client/Found/View/ZYFood.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Inserts inner as raw markup, so a case can pass child elements or CDATA, and has to escape plain
// text itself.
std::string item(const std::string& id, const std::string& inner) {
    return "<Table1><InfoContentPKID>" + id + "</InfoContentPKID>" + inner + "</Table1>";
}

// The root declares a default namespace that every row inherits, so the reader has to find Table1
// and its fields in spite of it.
std::string document(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<NewDataSet xmlns=\"http://tempuri.org/\">" + rows +
           "</NewDataSet>";
}

// The cases fill this by position, so the member order must match both their braces and the
// push_back in read().
struct Row {
    std::string id, title, summary, time, picture;
};

std::vector<Row> read(const std::string& xml) {
    std::vector<Row> rows;
    for (const auto& food : ZYFood::menuFromXML(xml))
        rows.push_back({food->InfoContentPKID, food->InfoContentTitle, food->InfoContentSummary,
                        food->InfoContentTime, food->InfoContentImgUrl});
    return rows;
}

} // namespace

// What the reader keeps of each shape a news reply can take.
TEST(NewsFeedReader, ReadsTheRootsTable1ChildrenAndTheirTexts) {
    struct Case {
        const char* name;
        std::string xml;
        std::vector<Row> expected;
    };
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += item(std::to_string(i), "");
    // Escapes are resolved in two steps: the XML parser turns "&amp;nbsp;" into "&nbsp;", which
    // the reader makes a space, while "&amp;amp;" becomes "&amp;" and stays so. An empty expected
    // list means no item at all, which differs from an item with empty fields. In the malformed
    // and non-UTF-8 cases the item's id comes before the bad part, yet it must not be returned.
    const std::vector<Case> cases = {
        {"all five fields",
         document(item("1", "<InfoContentTitle>标题</InfoContentTitle><InfoContentSummary>摘要"
                            "</InfoContentSummary><InfoContentTime>2024-07-08 10:00:00"
                            "</InfoContentTime><InfoContentImgUrl>http://x/1.png</InfoContentImgUrl>")),
         {{"1", "标题", "摘要", "2024-07-08 10:00:00", "http://x/1.png"}}},
        {"CDATA markers dropped",
         document(item("2", "<InfoContentSummary><![CDATA[a <b> & c]]></InfoContentSummary>")),
         {{"2", "", "a <b> & c", "", ""}}},
        {"an escaped &nbsp; becomes a space, &amp; stays",
         document(item("3", "<InfoContentTitle>甲&amp;nbsp;乙 &amp;amp; 丙</InfoContentTitle>"
                            "<InfoContentSummary>x&amp;nbsp;&amp;nbsp;y</InfoContentSummary>")),
         {{"3", "甲 乙 &amp; 丙", "x  y", "", ""}}},
        {"a summary of child elements is their text",
         document(item("4", "<InfoContentSummary><b>CFA</b>一级<i>72%</i></InfoContentSummary>")),
         {{"4", "", "CFA一级72%", "", ""}}},
        {"a missing element leaves its field empty",
         document(item("5", "<InfoContentTitle>t</InfoContentTitle>")),
         {{"5", "t", "", "", ""}}},
        {"a nested Table1 is not read",
         document(item("6", "") + "<Wrapper>" + item("7", "") + "</Wrapper>"),
         {{"6", "", "", "", ""}}},
        {"the first element of a name counts",
         document(
             item("8", "<InfoContentTitle>one</InfoContentTitle><InfoContentTitle>two</InfoContentTitle>")),
         {{"8", "one", "", "", ""}}},
        {"a root without Table1", document("<Other/>"), {}},
        {"not well-formed", "<NewDataSet><Table1><InfoContentPKID>1</Table1>", {}},
        {"not UTF-8", document(item("9", "<InfoContentTitle>\xb1\xea\xcc\xe2</InfoContentTitle>")), {}},
        {"empty", "", {}},
        {"a body that is not XML", "<html><body>服务器维护中</body>", {}},
    };
    for (const auto& c : cases) {
        const auto rows = read(c.xml);
        // Stops here on a different count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(rows.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].id, c.expected[i].id) << c.name;
            EXPECT_EQ(rows[i].title, c.expected[i].title) << c.name;
            EXPECT_EQ(rows[i].summary, c.expected[i].summary) << c.name;
            EXPECT_EQ(rows[i].time, c.expected[i].time) << c.name;
            EXPECT_EQ(rows[i].picture, c.expected[i].picture) << c.name;
        }
    }
    EXPECT_EQ(read(document(twelve)).size(), 12u) << "the list is not cut at ten";
}

// A reply is data: no external entity is read, no DTD loaded, no network asked.
TEST(NewsFeedReader, SubstitutesNoExternalEntity) {
    // The entity is declared inside the document and names a local file, so expanding it would put
    // that file's text into the title. An empty title or no item at all passes.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE NewDataSet [<!ENTITY secret SYSTEM "
        "\"file:///etc/hostname\">]>\n<NewDataSet><Table1><InfoContentPKID>1</InfoContentPKID>"
        "<InfoContentTitle>&secret;</InfoContentTitle></Table1></NewDataSet>";
    for (const auto& food : ZYFood::menuFromXML(xml))
        EXPECT_TRUE(food->InfoContentTitle.empty()) << food->InfoContentTitle;
}
