// StudentWebService.asmx: sign-in, registration, verification messages, password recovery and the
// QQ / Sina Weibo identities bound to accounts.
#include "methods/Services.h"

#include "SmsOutbox.h"

#include <optional>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// Filled by position in findStudent and findStudentById, so the order of the fields must match the
// column order of both SELECTs.
struct StudentRow {
    long long id = 0;
    // Serves the comparisons at sign-in and binding; studentJson does not put it into a reply.
    std::string password;
    std::string realName;
    // Empty when S_Head is NULL, which studentJson passes on as a JSON null.
    std::optional<std::string> head;
};

// A student by sign-in name or mobile number (the sign-in name wins when both match).
std::optional<StudentRow> findStudent(Database& db, const std::string& nameOrPhone) {
    // S_Name = ?1 evaluates to 1 or 0, so sorting it in descending order puts a match by sign-in
    // name before one by telephone alone, and LIMIT 1 keeps that row. Without the ordering, a
    // number that is one student's sign-in name and another's telephone could pick either account.
    auto row = db.prepare("SELECT S_ID, S_Password, S_RealName, S_Head FROM student "
                          "WHERE S_Name = ?1 OR S_Telephone = ?1 ORDER BY S_Name = ?1 DESC LIMIT 1");
    row.bind(1, nameOrPhone);
    if (!row.step()) return std::nullopt;
    return StudentRow{row.integer(0), row.text(1), row.text(2), row.optionalText(3)};
}

// For callers that already hold an id: a bound identity signing in, or an account just inserted
// that has to be read back as a row.
std::optional<StudentRow> findStudentById(Database& db, long long id) {
    auto row = db.prepare("SELECT S_ID, S_Password, S_RealName, S_Head FROM student WHERE S_ID = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return StudentRow{row.integer(0), row.text(1), row.text(2), row.optionalText(3)};
}

// The sign-in row of a student: id, name and avatar address (null when the student has none).
Json studentJson(const RequestContext& context, const StudentRow& student) {
    // Starts as null and is replaced only when an avatar is stored, so siteAddress is not asked to
    // complete a missing address.
    Json head = nullptr;
    if (student.head) head = siteAddress(context, *student.head);
    return Json{{"S_ID", std::to_string(student.id)}, {"S_RealName", student.realName}, {"S_Head", head}};
}

// A refused sign-in keeps the shape of a successful one, with the negative code in place of the
// id; the client tells them apart by S_ID. The avatar is an empty string here, not null.
Json refusalRow(const char* code) {
    return Json{{"S_ID", code}, {"S_RealName", ""}, {"S_Head", ""}};
}

// Common reply of the three third-party identity methods. Refusals leave out the last argument and
// so carry an empty object as ResultData.
Json envelope(const char* state, const std::string& message, Json data = Json::object()) {
    return Json{{"ResultState", state}, {"ResultStr", message}, {"ResultData", std::move(data)}};
}

// Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx and are skipped.
// "密码1" is 3 + 3 + 1 = 7 bytes but counts as 3, so the password limits mean the same for Chinese
// and Latin text.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

// Exactly eleven ASCII digits starting with 1; a country prefix, spaces or dashes make it fail.
// The size is tested first, so text[0] exists when it is read.
bool isMobileNumber(const std::string& text) {
    if (text.size() != 11 || text[0] != '1') return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Empty text is blank too, as the search then finds nothing. Only these ASCII characters count as
// space; a full-width space is content.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// An identity the social client did not deliver ("(null)" and the like) must never be bound: every
// later sign-in without an identity would land in that account.
bool isUsableOpenId(const std::string& openId) {
    // The placeholders are compared whole and case-sensitively; an id that merely contains one of
    // them is accepted.
    return !isBlank(openId) && openId != "(null)" && openId != "null" && openId != "<null>";
}

// Looks at both columns because insertStudent writes the number into both and findStudent signs in
// by either. To hold until the insert, the check belongs in the same transaction, as both
// registration methods have it.
bool phoneTaken(Database& db, const std::string& phone) {
    auto row = db.prepare("SELECT 1 FROM student WHERE S_Telephone = ?1 OR S_Name = ?1");
    row.bind(1, phone);
    return row.step();
}

// The number becomes both sign-in name and telephone through the repeated ?1, and the avatar
// starts as NULL. Nothing is validated here: callers check number, name, password and phoneTaken
// beforehand. The returned id is the last insert of the connection, so no other insert may come
// between the two statements.
long long insertStudent(const RequestContext& context, const std::string& phone, const std::string& password,
                        const std::string& realName) {
    context.db
        .prepare("INSERT INTO student (S_Name, S_Telephone, S_Password, S_RealName, S_Head, S_RegTime) "
                 "VALUES (?1, ?1, ?2, ?3, NULL, ?4)")
        .bind(1, phone)
        .bind(2, password)
        .bind(3, realName)
        .bind(4, context.now)
        .run();
    return context.db.lastInsertId();
}

// Reads OpenID and ThirdType straight from the request, so the caller must have passed
// isUsableOpenId first. On a uniqueness conflict OR REPLACE drops the older row instead of
// failing; a caller that must not take over a binding has to look for it beforehand.
void bindIdentity(const RequestContext& context, long long studentId) {
    context.db
        .prepare(
            "INSERT OR REPLACE INTO third_account (OpenID, ThirdType, S_ID, BoundAt) VALUES (?, ?, ?, ?)")
        .bind(1, context.param("OpenID"))
        .bind(2, context.param("ThirdType"))
        .bind(3, studentId)
        .bind(4, context.now)
        .run();
}

// The reply is an array of one row in every case: "-4" in S_ID for an unknown name or number, "-3"
// for a wrong password, otherwise the student.
Reply checkLoginTwo(const RequestContext& context) {
    const auto student = findStudent(context.db, context.param("SName"));
    if (!student) return Reply::ofJson(Json::array({refusalRow("-4")}));
    if (student->password != context.param("SPassword"))
        return Reply::ofJson(Json::array({refusalRow("-3")}));
    return Reply::ofJson(Json::array({studentJson(context, *student)}));
}

// "1" registered; "-1" not a mobile number; "-2" no real name; "-3" password not 6 to 20
// characters; "-4" the number is registered; "-5" the number is someone's sign-in name.
Reply checkRegisterTwo(const RequestContext& context) {
    const std::string& name = context.param("SRealName");
    const std::string& phone = context.param("STelephone");
    const std::string& password = context.param("SPassword");
    auto code = [](const char* value) { return Reply::ofJson(Json::array({Json{{"Code", value}}})); };
    // The order of the checks decides which code is sent when several fields are wrong: a bad
    // number hides a blank name, which hides a bad password.
    if (!isMobileNumber(phone)) return code("-1");
    if (isBlank(name)) return code("-2");
    const std::size_t length = characterCount(password);
    if (length < 6 || length > 20) return code("-3");

    // A return inside the lambda leaves only the lambda, so the outcome is carried out in this
    // variable; it stays "1" when the insert is reached.
    const char* result = "1";
    context.db.transaction([&] {
        // The telephone column is asked first to tell "-4" from "-5": phoneTaken matches either
        // column, so once this finds nothing, only a sign-in name can make it true.
        auto registered = context.db.prepare("SELECT 1 FROM student WHERE S_Telephone = ?");
        registered.bind(1, phone);
        if (registered.step()) {
            result = "-4";
            return;
        }
        if (phoneTaken(context.db, phone)) {
            result = "-5";
            return;
        }
        insertStudent(context, phone, password, name);
    });
    return code(result);
}

// Bare text: "-2" not a mobile number, "-1" already registered, "0" the message could not be
// sent, otherwise the code sent.
Reply sendRegCheckMsg(const RequestContext& context) {
    // A missing field turns into empty text, which fails the number check and is answered "-2".
    const std::string phone = context.field("Mobile").value_or("");
    if (!isMobileNumber(phone)) return Reply::ofText("-2");
    if (phoneTaken(context.db, phone)) return Reply::ofText("-1");
    try {
        std::string code;
        context.db.transaction(
            [&] { code = context.sms.sendCode(context.db, phone, "register", context.now); });
        return Reply::ofText(code);
    } catch (const DatabaseError&) {
        // Covers database errors alone; an exception of another type is not caught here.
        return Reply::ofText("0");
    }
}

// The account of a lookup or password change: Type "S_Telephone" (by mobile number) or "S_Name".
std::optional<long long> accountOf(Database& db, const std::string& type, const std::string& code) {
    // A column name cannot be a bound parameter, so one of two fixed statements is chosen and only
    // the value is bound. An unknown type leaves the pointer null and gives no account.
    const char* sql = nullptr;
    if (type == "S_Telephone") sql = "SELECT S_ID FROM student WHERE S_Telephone = ?";
    if (type == "S_Name") sql = "SELECT S_ID FROM student WHERE S_Name = ?";
    if (!sql) return std::nullopt;
    auto row = db.prepare(sql);
    row.bind(1, code);
    if (!row.step()) return std::nullopt;
    return row.integer(0);
}

// {Msg, Type}: Type "1" with the code sent in Msg; Type "-1" (Msg "0") no such account; Type
// "0" (Msg "0") an unknown lookup type or a text that cannot be a mobile number.
Reply sNameOrSTelephoneExistence(const RequestContext& context) {
    const std::string& type = context.param("Type");
    const std::string& code = context.param("Code");
    auto answer = [](const std::string& msg, const char* kind) {
        return Reply::ofJson(Json{{"Msg", msg}, {"Type", kind}});
    };
    // accountOf answers an unknown type and a missing account alike, so the type is tested here
    // first to keep "0" apart from "-1".
    if (type != "S_Telephone" && type != "S_Name") return answer("0", "0");
    if (type == "S_Telephone" && !isMobileNumber(code)) return answer("0", "0");
    const auto id = accountOf(context.db, type, code);
    if (!id) return answer("0", "-1");

    auto phoneRow = context.db.prepare("SELECT S_Telephone FROM student WHERE S_ID = ?");
    phoneRow.bind(1, *id);
    // The account exists but has no number to send to: Type is still "1", and the "0" in Msg shows
    // that no code went out.
    if (!phoneRow.step() || phoneRow.isNull(0)) return answer("0", "1");
    const std::string phone = phoneRow.text(0);
    std::string sent;
    // The message goes to the number stored with the account, which is not the text of the request
    // when the lookup was by sign-in name.
    context.db.transaction([&] { sent = context.sms.sendCode(context.db, phone, "password", context.now); });
    return answer(sent, "1");
}

// Bare text: "1" changed; "-1" no such account; "-2" the new password is not 8 to 20 characters;
// "0" an unknown lookup type.
Reply changeUserPass(const RequestContext& context) {
    const std::string& type = context.param("Type");
    if (type != "S_Telephone" && type != "S_Name") return Reply::ofText("0");
    const std::string& password = context.param("SPassword");
    const std::size_t length = characterCount(password);
    // Tested before the account is looked up, so a password of 7 characters for an unknown account
    // is answered "-2", not "-1".
    if (length < 8 || length > 20) return Reply::ofText("-2");
    const char* result = "1";
    // Lookup and update share one transaction, so the id found is still the right one when the
    // password is written.
    context.db.transaction([&] {
        const auto id = accountOf(context.db, type, context.param("Code"));
        if (!id) {
            result = "-1";
            return;
        }
        context.db.prepare("UPDATE student SET S_Password = ? WHERE S_ID = ?")
            .bind(1, password)
            .bind(2, *id)
            .run();
    });
    return Reply::ofText(result);
}

// Envelope: "1" bound (ResultData the student), "0" not bound, "-1" no usable identity.
Reply checkThirdAccountLogin(const RequestContext& context) {
    if (!isUsableOpenId(context.param("OpenID"))) return Reply::ofJson(envelope("-1", "第三方账号无效"));
    auto row = context.db.prepare("SELECT S_ID FROM third_account WHERE OpenID = ? AND ThirdType = ?");
    row.bind(1, context.param("OpenID")).bind(2, context.param("ThirdType"));
    if (!row.step()) return Reply::ofJson(envelope("0", "该账号尚未绑定"));
    const auto student = findStudentById(context.db, row.integer(0));
    // A binding can outlive its student row; it is then answered like an identity that was never
    // bound.
    if (!student) return Reply::ofJson(envelope("0", "该账号尚未绑定"));
    return Reply::ofJson(envelope("1", "登录成功", studentJson(context, *student)));
}

// Envelope: "1" bound to the account (ResultData the student), "-3" wrong password, "-4" no such
// account, "-1" no usable identity.
Reply bindUserThirdAccount(const RequestContext& context) {
    if (!isUsableOpenId(context.param("OpenID"))) return Reply::ofJson(envelope("-1", "第三方账号无效"));
    const auto student = findStudent(context.db, context.param("UserName"));
    if (!student) return Reply::ofJson(envelope("-4", "帐号不存在"));
    if (student->password != context.param("UserPwd"))
        return Reply::ofJson(envelope("-3", "请输入正确的密码"));
    // Reached only after the password matched. An existing binding of this identity is not looked
    // for, in contrast to bindNewUserThirdAccount.
    context.db.transaction([&] { bindIdentity(context, student->id); });
    return Reply::ofJson(envelope("1", "绑定成功", studentJson(context, *student)));
}

// Envelope: "1" the new account, bound (ResultData the student); "-1" refused, ResultStr says why.
Reply bindNewUserThirdAccount(const RequestContext& context) {
    const std::string& name = context.param("UserRealName");
    const std::string& phone = context.param("UserName");
    const std::string& password = context.param("UserPwd");
    if (!isUsableOpenId(context.param("OpenID"))) return Reply::ofJson(envelope("-1", "第三方账号无效"));
    if (!isMobileNumber(phone)) return Reply::ofJson(envelope("-1", "手机号码格式错误"));
    if (isBlank(name)) return Reply::ofJson(envelope("-1", "真实姓名不能为空"));
    const std::size_t length = characterCount(password);
    if (length < 6 || length > 20) return Reply::ofJson(envelope("-1", "密码由6-20位字符组成"));

    // Either created or refusal is set when the transaction ends normally; an empty created is
    // what marks the refusal below.
    std::optional<StudentRow> created;
    std::string refusal;
    context.db.transaction([&] {
        if (phoneTaken(context.db, phone)) {
            refusal = "您的账号已被注册";
            return;
        }
        // Needed because bindIdentity replaces on conflict: without this check, registering a new
        // account could move an identity away from the account it already belongs to.
        auto bound = context.db.prepare("SELECT 1 FROM third_account WHERE OpenID = ? AND ThirdType = ?");
        bound.bind(1, context.param("OpenID")).bind(2, context.param("ThirdType"));
        if (bound.step()) {
            refusal = "该第三方账号已绑定";
            return;
        }
        // The order matters: the binding needs the new id, and the row is read back by that id so
        // the reply shows what was stored. Account and binding are written in the same
        // transaction, so neither is meant to exist without the other.
        const long long id = insertStudent(context, phone, password, name);
        bindIdentity(context, id);
        created = findStudentById(context.db, id);
    });
    if (!created) return Reply::ofJson(envelope("-1", refusal));
    return Reply::ofJson(envelope("1", "注册成功", studentJson(context, *created)));
}

} // namespace

// Each .keys list names what the handler reads through context.param(), including reads made
// further down: OpenID and ThirdType of the two binding methods are also used by bindIdentity. A
// parameter added to a handler has to be added here as well.
void registerStudentWebService(MethodRegistry& registry) {
    const std::string service = "StudentWebService.asmx/";
    registry.add({.path = service + "CheckLoginTwo",
                  .field = "Student",
                  .keys = {"SName", "SPassword"},
                  .isSigned = true},
                 checkLoginTwo);
    registry.add({.path = service + "CheckRegisterTwo",
                  .field = "Student",
                  .keys = {"SRealName", "STelephone", "SPassword"},
                  .isSigned = true},
                 checkRegisterTwo);
    registry.add({.path = service + "SendRegCheckMsg", .field = "Mobile"}, sendRegCheckMsg);
    registry.add(
        {.path = service + "SNameOrSTelephoneExistence", .field = "Student", .keys = {"Type", "Code"}},
        sNameOrSTelephoneExistence);
    registry.add(
        {.path = service + "ChangeUserPass", .field = "Student", .keys = {"Type", "Code", "SPassword"}},
        changeUserPass);
    registry.add({.path = service + "CheckThirdAccountLogin",
                  .field = "Student",
                  .keys = {"OpenID", "ThirdType"},
                  .isSigned = true},
                 checkThirdAccountLogin);
    registry.add({.path = service + "BindUserThirdAccount",
                  .field = "Student",
                  .keys = {"UserName", "UserPwd", "OpenID", "ThirdType"},
                  .isSigned = true},
                 bindUserThirdAccount);
    registry.add({.path = service + "BindNewUserThirdAccount",
                  .field = "Student",
                  .keys = {"UserRealName", "UserName", "UserPwd", "OpenID", "ThirdType"},
                  .isSigned = true},
                 bindNewUserThirdAccount);
}

} // namespace server
