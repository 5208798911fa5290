/*
 * Calls each operation in its table on the shared VTHTTPManager and compares the request the
 * server logged with the expected path, form fields, parameter text and signature. Each row is run
 * to the end with settle() and read from a log cleared just before, so one row cannot affect
 * another. The parameter text is compared as sent and again as the server took it apart, so both
 * its format and its transport are covered. A second test follows one reply that is not JSON into
 * the failure callback.
 */
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/ParamText.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Call = std::function<void(VTHTTPManager&)>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class VTHTTPManagerTest : public support::VeltaroTest {};

// Every operation against the stand-in server: the path, the form fields in order, the keys and
// values of the parameter text in order and, where signed, a signature the server accepts.
TEST_F(VTHTTPManagerTest, EveryOperationSendsItsFieldsKeysAndSignature) {
    // A row fills plainFields or pairs but not both, and the two requests without parameters fill
    // neither.
    struct Case {
        const char* operation;
        Call call;
        const char* path;
        std::vector<std::string> fieldNames; // MD5code included where signed
        Pairs plainFields;                   // the plain fields' values
        Pairs pairs;                         // the parameter text's keys and values
    };
    // The replies do not matter in this test, so both callbacks ignore them; the checks read only
    // the server's log.
    const auto none = [](const net::RequestOperation&, const core::Value&) {};
    const auto ignore = [](const net::RequestOperation&, const net::Error&) {};
    // The calls capture the two callbacks above by reference, so those must outlive the table. The
    // login password holds the characters that separate or encode form data (& = + %) as well as
    // the quote, comma and braces of the parameter text, and must still arrive unchanged. The
    // absent password of checkPswWithType must arrive as the text "(null)", not be dropped.
    const std::vector<Case> cases = {
        {"GetStateshowHud",
         [&](VTHTTPManager& m) { m.GetStateshowHud(false, none, ignore); },
         "AppActionName.asmx/GetPublicLogin",
         {},
         {},
         {}},
        {"GetButtonStatusshowHud",
         [&](VTHTTPManager& m) { m.GetButtonStatusshowHud(false, none, ignore); },
         "AppActionName.asmx/GetButtonStatus",
         {},
         {},
         {}},
        {"getMobileVerifyCodeWithMobile",
         [&](VTHTTPManager& m) { m.getMobileVerifyCodeWithMobile("13912345678", false, none, ignore); },
         "StudentWebService.asmx/SendRegCheckMsg",
         {"Mobile"},
         {{"Mobile", "13912345678"}},
         {}},
        {"customerLoginWithSName",
         [&](VTHTTPManager& m) { m.customerLoginWithSName("abc", "p'w, {x}&y=1+1%", false, none, ignore); },
         "StudentWebService.asmx/CheckLoginTwo",
         {"Student", "MD5code"},
         {},
         {{"SName", "abc"}, {"SPassword", "p'w, {x}&y=1+1%"}}},
        {"customerRegisterWithSRealName",
         [&](VTHTTPManager& m) {
             m.customerRegisterWithSRealName("王小明", "13912345678", "secret", false, none, ignore);
         },
         "StudentWebService.asmx/CheckRegisterTwo",
         {"Student", "MD5code"},
         {},
         {{"SRealName", "王小明"}, {"STelephone", "13912345678"}, {"SPassword", "secret"}}},
        {"findPswWithType",
         [&](VTHTTPManager& m) { m.findPswWithType("1", "a'b", false, none, ignore); },
         "StudentWebService.asmx/SNameOrSTelephoneExistence",
         {"Student"},
         {},
         {{"Type", "1"}, {"Code", "a'b"}}},
        {"checkPswWithType",
         [&](VTHTTPManager& m) { m.checkPswWithType("2", "13912345678", std::nullopt, false, none, ignore); },
         "StudentWebService.asmx/ChangeUserPass",
         {"Student"},
         {},
         {{"Type", "2"}, {"Code", "13912345678"}, {"SPassword", "(null)"}}},
        {"getMyclassWithStudent",
         [&](VTHTTPManager& m) { m.getMyclassWithStudent("1024", false, none, ignore); },
         "ClassService.asmx/GetMyClass",
         {"Student"},
         {{"Student", "1024"}},
         {}},
        {"getMyclassCourseWithClassId",
         [&](VTHTTPManager& m) { m.getMyclassCourseWithClassId("31", false, none, ignore); },
         "ClassService.asmx/GetMyClassCourse",
         {"ClassId"},
         {{"ClassId", "31"}},
         {}},
        {"GetLessionUrlWithClassID",
         [&](VTHTTPManager& m) { m.GetLessionUrlWithClassID("31", "7", "502", "1024", false, none, ignore); },
         "ClassService.asmx/GetLessionIncodeUrl",
         {"Class"},
         {},
         {{"ClassID", "31"}, {"CourseID", "7"}, {"LessionID", "502"}, {"Student", "1024"}}},
        {"GetMyCourseAndLessonWithCourseId",
         [&](VTHTTPManager& m) { m.GetMyCourseAndLessonWithCourseId("7", false, none, ignore); },
         "ClassService.asmx/GetMyCourseAndLesson",
         {"CourseId"},
         {{"CourseId", "7"}},
         {}},
        {"OpenID",
         [&](VTHTTPManager& m) { m.OpenID("QQ-OPEN-1", "1", false, none, ignore); },
         "StudentWebService.asmx/CheckThirdAccountLogin",
         {"Student", "MD5code"},
         {},
         {{"OpenID", "QQ-OPEN-1"}, {"ThirdType", "1"}}},
        {"Phone",
         [&](VTHTTPManager& m) { m.Phone("13912345678", "pw", "QQ-OPEN-1", "1", false, none, ignore); },
         "StudentWebService.asmx/BindUserThirdAccount",
         {"Student", "MD5code"},
         {},
         {{"UserName", "13912345678"}, {"UserPwd", "pw"}, {"OpenID", "QQ-OPEN-1"}, {"ThirdType", "1"}}},
        {"UserRealName",
         [&](VTHTTPManager& m) {
             m.UserRealName("李雷", "13912345678", "pw", "WB-9", "2", false, none, ignore);
         },
         "StudentWebService.asmx/BindNewUserThirdAccount",
         {"Student", "MD5code"},
         {},
         {{"UserRealName", "李雷"},
          {"UserName", "13912345678"},
          {"UserPwd", "pw"},
          {"OpenID", "WB-9"},
          {"ThirdType", "2"}}},
    };
    // Ties the table to the catalogue: an operation added there without a row here fails at once.
    // Only the counts are compared, so a row must also name the right operation.
    ASSERT_EQ(cases.size(), VTHTTPManager::catalogue().size());

    auto& manager = *VTHTTPManager::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The log collects requests across calls; clearing it makes the size check below mean one
        // request per operation.
        clearRequestLog();
        c.call(manager);
        settle();
        auto log = requestLog();
        // Fatal, because front() on an empty log would be undefined.
        ASSERT_EQ(log.size(), 1u);
        const auto& request = log.front();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.httpMethod, "POST");
        EXPECT_TRUE(request.refusal.empty()) << request.refusal;

        // Field names are gathered in the order sent, so the comparison also catches swapped
        // fields, such as a signature placed before the text it signs.
        std::vector<std::string> names;
        for (const auto& field : request.form)
            names.push_back(field.first);
        EXPECT_EQ(names, c.fieldNames);
        // No row has more than one plain field, so the first form field is the one to compare.
        for (const auto& [name, value] : c.plainFields) {
            ASSERT_FALSE(request.form.empty());
            EXPECT_EQ(request.form.front(), (std::pair{name, value}));
        }

        // Values are wrapped as OptText because paramText takes optional arguments. The "(null)"
        // expected for an absent password is passed here as ordinary text, which must give the
        // same result.
        std::vector<std::string> keys;
        std::vector<core::OptText> values;
        for (const auto& [key, value] : c.pairs) {
            keys.push_back(key);
            values.emplace_back(value);
        }
        if (!c.pairs.empty()) {
            // The text as sent, and the keys and values as the server read them back.
            ASSERT_FALSE(request.form.empty());
            // The first field must equal the text built from the row's pairs in their order; for
            // findPswWithType that is {'Type':'1','Code':'a'b'}, the inner quote left as it is.
            EXPECT_EQ(request.form.front().second, core::paramText(keys, values));
            // The server's own reading of the text is compared too, since the check above uses the
            // client's paramText and would not notice a format the server reads differently.
            EXPECT_EQ(request.paramKeys, keys);
            std::vector<std::string> expectedValues;
            for (const auto& [key, value] : c.pairs)
                expectedValues.push_back(value);
            EXPECT_EQ(request.paramValues, expectedValues);
        }

        // Derived from the field names: {"Student", "MD5code"} is signed, {"Student"} alone is
        // not.
        const bool isSigned = c.fieldNames.size() == 2 && c.fieldNames.back() == "MD5code";
        if (isSigned) {
            // Compared with an optional holding true, so a request for which the server reached no
            // verdict fails as well.
            EXPECT_EQ(request.signatureOk, std::optional<bool>(true));
            EXPECT_EQ(request.form.back().second.size(), 16u);
        } else {
            // An unsigned request may have no verdict; only an explicit mismatch is an error.
            EXPECT_NE(request.signatureOk, std::optional<bool>(false));
        }
    }
}

// The account methods that answer bare text leave it readable in the failure callback.
TEST_F(VTHTTPManagerTest, BareTextReplyIsReadInTheFailureCallback) {
    // This starting text is not empty and would pass the emptiness check by itself. It is the
    // domain, empty at first, that proves the failure callback ran.
    std::string raw = "(not called)";
    std::string domain;
    // The failure callback writes to the locals above by reference, so settle() has to deliver the
    // reply before the test returns.
    VTHTTPManager::sharedInstance()->checkPswWithType(
        "2", "13800000001", "newpass", false, [](const net::RequestOperation&, const core::Value&) {},
        [&](const net::RequestOperation& operation, const net::Error& error) {
            raw = operation.responseString();
            domain = error.domain;
        });
    settle();
    EXPECT_EQ(domain, net::kParseErrorDomain);
    EXPECT_FALSE(raw.empty());
    // Confirms that the text read back is what made parsing fail, and not a valid reply lost along
    // the way.
    EXPECT_EQ(core::Value::parseReply(raw), std::nullopt) << raw;
}

} // namespace
