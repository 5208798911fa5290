/*
 * Checks small client helpers: entity and line-break replacement in text, the blank test for reply
 * values, two question caches kept as files, and sign-in values kept in the user defaults. The
 * first two tests run tables of input and expected output and touch no storage. The others share a
 * fixture that owns a temporary home, and they read back through the helpers as well as from the
 * file or store underneath, so a fault in both the write and the read path cannot cancel out.
 */
#include "client/App/Basics/AboutHTMLString.h"
#include "client/App/Basics/blankString.h"
#include "client/App/Basics/CleanClass.h"
#include "client/App/Basics/SignInKeys.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "tests/platform/core/TempHome.h"

#include <gtest/gtest.h>

using core::Value;

TEST(AboutHTMLString, ReplacesEntitiesAndBreaksInOrder) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The first two rows fix the order: "&amp;nbsp;" has to become "&nbsp;" before that can turn
    // into a space, and one pass over "&amp;amp;" would leave "&amp;", so the ampersand entity is
    // decoded more than once. Tags match by case, which is why "<BR>" stays.
    const Case cases[] = {
        {"a&amp;nbsp;b<br>c", "a b\nc"},
        {"&amp;amp;", "&"},
        {"一<br/>二<br>三", "一\n二\n三"},
        {"&lt;p&gt; &quot;<BR>", "&lt;p&gt; &quot;<BR>"}, // nothing else is touched
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AboutHTMLString::replaceStringWithStr(c.in), c.out) << c.in;
}

TEST(BlankString, DecidesWhatCountsAsEmpty) {
    struct Case {
        Value value;
        bool blank;
    };
    // Spaces and tabs count as blank but a newline does not. The null words match only exactly, so
    // "NULL" and " null" are real text, and a number 0 or an empty array is a value too.
    const Case cases[] = {
        {Value(), true},        {Value(nullptr), true},  {Value(""), true},       {Value("   "), true},
        {Value("\t \t"), true}, {Value("null"), true},   {Value("(null)"), true}, {Value("<null>"), true},
        {Value("NULL"), false}, {Value(" null"), false}, {Value("\n"), false},    {Value("0"), false},
        {Value(0), false},      {Value::array(), false}, {Value("张三"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isBlankString(c.value), c.blank) << c.value.toJson();
    // A null pointer must be handled before it becomes a std::string, since building one from null
    // is undefined.
    EXPECT_TRUE(isBlankString(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(isBlankString(std::string(" ")));
    EXPECT_FALSE(isBlankString("x"));
}

class BasicsHomeTest : public ::testing::Test {
protected:
    TempHome m_home;
    std::string allPath() const { return m_home.path() + "/Library/responseObject.txt"; }
    // The second row has no QuesAnswer on purpose, so the round trip also covers a row with a key
    // left out.
    static Value rows() {
        Value row = Value::object();
        row.set("QuesID", "101");
        row.set("QuesAnswer", "A");
        return Value::array().append(row).append(Value::object().set("QuesID", "102"));
    }
};

TEST_F(BasicsHomeTest, CleanClassKeepsBothCachesAsXmlPropertyLists) {
    EXPECT_FALSE(CleanClass::fileManagerAll());
    EXPECT_TRUE(CleanClass::readAllArr().isMissing());
    CleanClass::saveAll(rows());
    CleanClass::saveError(Value::array().append(rows()[1]));

    EXPECT_TRUE(CleanClass::fileManagerAll());
    EXPECT_TRUE(CleanClass::fileManagerError());
    EXPECT_EQ(CleanClass::readAllArr(), rows());
    EXPECT_EQ(CleanClass::readErrorArr()[0]["QuesID"], Value("102"));
    EXPECT_TRUE(core::logContains("dic.count===1"));
    EXPECT_TRUE(core::logContains("dicpath=" + allPath()));
    EXPECT_EQ(core::readWholeFile(allPath()).value_or("").substr(0, 5), "<?xml");

    CleanClass::cleanBoth();
    EXPECT_FALSE(CleanClass::fileManagerAll());
    EXPECT_FALSE(CleanClass::fileManagerError());
    CleanClass::cleanBoth(); // nothing there: nothing happens
}

TEST_F(BasicsHomeTest, CleanClassLeavesNoFileForAnUnstorableArray) {
    CleanClass::saveAll(rows());
    // A property list cannot hold null, so one null answer makes the whole array unstorable.
    Value withNull = rows();
    withNull.mutableItems()[0].set("QuesAnswer", nullptr);
    CleanClass::saveAll(withNull);
    EXPECT_FALSE(CleanClass::fileManagerAll()); // the previous report's questions are gone too
    EXPECT_TRUE(CleanClass::readAllArr().isMissing());

    core::writeFileAtomically(allPath(), "garbage");
    EXPECT_TRUE(CleanClass::readAllArr().isMissing());
    core::PropertyList::writeFile(allPath(), Value::object().set("a", "b"), core::PropertyList::Format::Xml);
    EXPECT_TRUE(CleanClass::readAllArr().isMissing()); // a dictionary is no array
}

TEST_F(BasicsHomeTest, SignInKeysReadAndWriteTheStore) {
    SignInKeys::setAccessToken(Value(1001)); // a numeric id from a reply is stored as text
    SignInKeys::setLogin(Value("YES"));
    SignInKeys::setName(Value("张三"));
    SignInKeys::setDate(Value::Date{1767312000});
    SignInKeys::setEverLaunched(true);
    ASSERT_TRUE(SignInKeys::synchronize());
    // Reloading after synchronize makes the checks below depend on what was stored, not only on
    // what the setters left in memory.
    core::UserDefaults::standard().reload();

    EXPECT_EQ(core::UserDefaults::standard().objectForKey("access_token"), Value("1001"));
    EXPECT_TRUE(SignInKeys::isLoginYes());
    EXPECT_EQ(SignInKeys::name(), Value("张三"));
    EXPECT_EQ(SignInKeys::date().value_or(Value::Date{}).seconds, 1767312000);
    EXPECT_TRUE(SignInKeys::everLaunched());
    EXPECT_FALSE(SignInKeys::firstLaunch());
    EXPECT_EQ(SignInKeys::uuid().text(), "(null)");

    // A null from a reply (S_Head, say) removes the key instead of leaving the earlier student's value.
    SignInKeys::setHeadImg(Value("http://old/head.png"));
    SignInKeys::setHeadImg(Value(nullptr));
    EXPECT_TRUE(SignInKeys::headImg().isMissing());
    SignInKeys::setLogin(Value("NO"));
    EXPECT_FALSE(SignInKeys::isLoginYes());
}
