/*
 * Drives the server's account calls through the fixture's HTTP client and compares each answer
 * with the exact code or JSON expected. Helpers wrap the calls used repeatedly: some parse the
 * answer as JSON, one hands back the raw body. Changes made through a call are checked by a later
 * one, usually a sign-in or a lookup, so the steps inside a test depend on their order. Settings
 * made on `school()` take effect in the requests that follow them.
 */
#include "ServerTestFixture.h"

namespace servertest {
namespace {

const std::string kStudent = "StudentWebService.asmx/";

class AccountMethodsTest : public ServerTest {
protected:
    nlohmann::json signIn(const std::string& name, const std::string& password) {
        return json(
            call(kStudent + "CheckLoginTwo", "Student", {"SName", "SPassword"}, {name, password}, true));
    }
    nlohmann::json registerStudent(const std::string& name, const std::string& phone,
                                   const std::string& password) {
        return json(call(kStudent + "CheckRegisterTwo", "Student", {"SRealName", "STelephone", "SPassword"},
                         {name, phone, password}, true));
    }
    // For methods that answer a plain code instead of JSON. A failed call yields "(no reply)",
    // which matches no expected code, so the check fails with a readable message instead of
    // reading through an empty reply.
    std::string bareText(const std::string& method, const std::vector<std::string>& keys,
                         const std::vector<core::OptText>& values) {
        auto reply = call(kStudent + method, "Student", keys, values, false);
        return reply ? reply->body : "(no reply)";
    }
};

TEST_F(AccountMethodsTest, SignInAnswersTheStudentOrARefusalCode) {
    const std::string site = school().baseUrl();
    struct Case {
        std::string name, password, id;
        // Held as JSON rather than text so that a row can tell null from an empty string: wangfang
        // signs in with a null head, while refused sign-ins carry "".
        nlohmann::json head;
    };
    // The first two rows reach the same student, 10001, by name and by telephone number. A known
    // name with the wrong password gives -3, an unknown name -4.
    const std::vector<Case> cases = {
        {"zhangsan", "123456", "10001", site + "images/avatar/10001.png"},
        {"13800138000", "123456", "10001", site + "images/avatar/10001.png"},
        {"wangfang", "wf888888", "10003", nullptr},
        {"zhangsan", "1234567", "-3", ""},
        {"zhangsan", "(null)", "-3", ""},
        {"nobody", "123456", "-4", ""},
    };
    for (const auto& c : cases) {
        const auto rows = signIn(c.name, c.password);
        // Success and refusal have the same shape, an array of one row, with S_ID holding either
        // the student's number or the negative code. The assertion stops the test before a missing
        // row is indexed.
        ASSERT_TRUE(rows.is_array() && rows.size() == 1) << c.name;
        EXPECT_EQ(rows[0]["S_ID"], c.id) << c.name << "/" << c.password;
        EXPECT_EQ(rows[0]["S_Head"], c.head) << c.name;
    }
}

TEST_F(AccountMethodsTest, RegistrationAnswersItsCodes) {
    struct Case {
        std::string name, phone, password, code;
    };
    // Order matters here: the last two rows share a number, so the first registers it with "1" and
    // the second finds it taken, "-4". The earlier refusals must leave that number free. Passwords
    // of 5 and 21 characters are refused, one of six Chinese characters is accepted.
    const std::vector<Case> cases = {
        {"刘洋", "1380013800", "123456", "-1"},
        {"刘洋", "23800138001", "123456", "-1"},
        {" ", "13800138001", "123456", "-2"},
        {"刘洋", "13800138001", "12345", "-3"},
        {"刘洋", "13800138001", std::string(21, 'x'), "-3"},
        {"刘洋", "13800138000", "123456", "-4"},
        {"刘洋", "13800138001", "密码密码密码", "1"},
        {"刘洋", "13800138001", "123456", "-4"},
    };
    for (const auto& c : cases) {
        const auto rows = registerStudent(c.name, c.phone, c.password);
        ASSERT_TRUE(rows.is_array() && rows.size() == 1) << c.phone;
        EXPECT_EQ(rows[0]["Code"], c.code) << c.name << "/" << c.phone << "/" << c.password;
    }
    // Shows that the account was really stored, with its non-ASCII password and name intact, and
    // that the refused repeat did not replace the password.
    EXPECT_EQ(signIn("13800138001", "密码密码密码")[0]["S_RealName"], "刘洋");
}

TEST_F(AccountMethodsTest, RegistrationMessageAnswersBareTextCodes) {
    school().setVerificationCode("246810");
    const std::string path = kStudent + "SendRegCheckMsg";
    // Nine digits are refused with -2 and a number that already has an account with -1; otherwise
    // the body is the code itself.
    EXPECT_EQ(post(path, {{"Mobile", "138001380"}})->body, "-2");
    EXPECT_EQ(post(path, {{"Mobile", "13800138000"}})->body, "-1");
    EXPECT_EQ(post(path, {{"Mobile", "13600001234"}})->body, "246810");
    EXPECT_EQ(school().lastVerificationCode("13600001234"), "246810");

    // With no fixed code set, the value can't be known beforehand: the test checks for six decimal
    // digits and that the server remembers the same code it sent.
    school().setVerificationCode(std::nullopt);
    const std::string code = post(path, {{"Mobile", "13600001234"}})->body;
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(school().lastVerificationCode("13600001234"), code);
}

TEST_F(AccountMethodsTest, PasswordRecoveryLooksUpTheNumberAndChangesThePassword) {
    school().setVerificationCode("135790");
    auto lookup = [&](const std::string& type, const std::string& code) {
        return json(
            call(kStudent + "SNameOrSTelephoneExistence", "Student", {"Type", "Code"}, {type, code}, false));
    };
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(lookup("S_Telephone", "13800138000"), (nlohmann::json{{"Msg", "135790"}, {"Type", "1"}}));
    EXPECT_EQ(lookup("S_Telephone", "13600000000"), (nlohmann::json{{"Msg", "0"}, {"Type", "-1"}}));
    EXPECT_EQ(lookup("S_Telephone", "abc"), (nlohmann::json{{"Msg", "0"}, {"Type", "0"}}));

    const std::vector<std::string> keys = {"Type", "Code", "SPassword"};
    // Seven digits are refused here with -2, although registration accepts six characters, so the
    // two calls do not share one rule.
    EXPECT_EQ(bareText("ChangeUserPass", keys, {"S_Telephone", "13800138000", "1234567"}), "-2");
    EXPECT_EQ(bareText("ChangeUserPass", keys, {"S_Telephone", "13600000000", "newpass88"}), "-1");
    EXPECT_EQ(bareText("ChangeUserPass", keys, {"Phone", "13800138000", "newpass88"}), "0");
    // The quote and comma must survive the request unaltered; signing in with this password proves
    // it, and the old password then giving -3 proves it was replaced.
    EXPECT_EQ(bareText("ChangeUserPass", keys, {"S_Telephone", "13800138000", "new'pass,88"}), "1");
    EXPECT_EQ(signIn("zhangsan", "new'pass,88")[0]["S_ID"], "10001");
    EXPECT_EQ(signIn("zhangsan", "123456")[0]["S_ID"], "-3");
}

TEST_F(AccountMethodsTest, BindsThirdPartyIdentitiesToAccounts) {
    auto check = [&](const std::string& openId, const std::string& type) {
        return json(call(kStudent + "CheckThirdAccountLogin", "Student", {"OpenID", "ThirdType"},
                         {openId, type}, true));
    };
    auto bind = [&](const std::string& phone, const std::string& password, const std::string& openId) {
        return json(call(kStudent + "BindUserThirdAccount", "Student",
                         {"UserName", "UserPwd", "OpenID", "ThirdType"}, {phone, password, openId, "QQ"},
                         true));
    };
    auto bindNew = [&](const std::string& name, const std::string& phone, const std::string& openId) {
        return json(call(kStudent + "BindNewUserThirdAccount", "Student",
                         {"UserRealName", "UserName", "UserPwd", "OpenID", "ThirdType"},
                         {name, phone, "abc123", openId, "SINA"}, true));
    };

    const auto seeded = check("6F1A2B3C4D5E6F708192A3B4C5D6E7F8", "QQ");
    EXPECT_EQ(seeded["ResultState"], "1");
    EXPECT_EQ(seeded["ResultData"]["S_ID"], "10002");
    // The same OpenID under another ThirdType is not found: an identity is the pair of both
    // values.
    EXPECT_EQ(check("6F1A2B3C4D5E6F708192A3B4C5D6E7F8", "SINA")["ResultState"], "0");

    // Both refusals use the identity bound just after, so that success also shows that a failed
    // attempt does not claim it.
    EXPECT_EQ(bind("13800138000", "wrong", "QQ-OPEN-1")["ResultState"], "-3");
    EXPECT_EQ(bind("13000000000", "123456", "QQ-OPEN-1")["ResultState"], "-4");
    const auto bound = bind("13800138000", "123456", "QQ-OPEN-1");
    EXPECT_EQ(bound["ResultState"], "1");
    EXPECT_EQ(bound["ResultData"]["S_RealName"], "张三");
    EXPECT_EQ(check("QQ-OPEN-1", "QQ")["ResultData"]["S_ID"], "10001");

    const auto created = bindNew("钱多多", "13911110000", "WB-OPEN-9");
    EXPECT_EQ(created["ResultState"], "1");
    // The new student's number is chosen by the server, so the lookup is compared with the number
    // the creation returned.
    EXPECT_EQ(check("WB-OPEN-9", "SINA")["ResultData"]["S_ID"], created["ResultData"]["S_ID"]);
    // Each of these two calls repeats just one thing, first the number and then the identity, so
    // each -1 has a single possible cause.
    EXPECT_EQ(bindNew("钱多多", "13911110000", "WB-OPEN-10")["ResultState"], "-1") << "number taken";
    EXPECT_EQ(bindNew("钱少少", "13911110001", "WB-OPEN-9")["ResultState"], "-1") << "identity taken";

    // An identity the social client failed to deliver is never bound to anyone.
    EXPECT_EQ(bind("13800138000", "123456", "(null)")["ResultState"], "-1");
    EXPECT_EQ(check("(null)", "QQ")["ResultState"], "-1");
    EXPECT_EQ(bindNew("周全", "13911110002", "")["ResultState"], "-1");
}

TEST_F(AccountMethodsTest, SwitchesAndVersionAnswerWhatWasConfigured) {
    EXPECT_EQ(json(post("AppActionName.asmx/GetPublicLogin", {})),
              (nlohmann::json{{"user", "gongkaike"}, {"pwd", "gk123456"}, {"status", "1"}}));
    // An unset value must arrive as JSON null, with its key still present, not as an empty string
    // or a missing field.
    school().setPublicLogin({"guest", std::nullopt, "0"});
    EXPECT_EQ(json(post("AppActionName.asmx/GetPublicLogin", {})),
              (nlohmann::json{{"user", "guest"}, {"pwd", nullptr}, {"status", "0"}}));

    school().setFeatureSwitches({{"我的课程", "2"}, {"别的名字", "1"}, {std::nullopt, std::nullopt}});
    EXPECT_EQ(json(post("AppActionName.asmx/GetButtonStatus", {})),
              (nlohmann::json{{{"ButtonName", "我的课程"}, {"ButtonStatus", "2"}},
                              {{"ButtonName", "别的名字"}, {"ButtonStatus", "1"}},
                              {{"ButtonName", nullptr}, {"ButtonStatus", nullptr}}}));

    // Asks the server anew at each call, so every check sees the version set just before it.
    const auto version = [&] {
        return json(m_client->Get("/AppVersions.asmx/CheckIOSVersion"))["LastVersion"];
    };
    EXPECT_EQ(version(), "1.0.0");
    school().setLastVersion(124);
    // The version keeps its JSON type: set as the number 124 it comes back as a number, which
    // would not equal the string "124".
    EXPECT_EQ(version(), 124);
    school().setLastVersion("1.2.10");
    EXPECT_EQ(version(), "1.2.10");
}

} // namespace
} // namespace servertest
