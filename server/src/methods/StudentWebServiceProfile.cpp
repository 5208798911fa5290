// StudentWebService.asmx, the personal centre: the profile, its choice lists, contact data with
// verification codes, identity data, interests and the password. Every method is signed.
#include "methods/CatalogueSupport.h"

#include "SmsOutbox.h"

#include <algorithm>
#include <cstdlib>

namespace server {

namespace {

using catalogue::envelope;
using catalogue::Json;

// A choice list with the student's current choice marked by Status "1".
Reply choiceList(const RequestContext& context, const char* table, const char* idColumn,
                 const char* nameColumn, const char* profileColumn) {
    auto rows = Json::array();
    // Placeholders can stand only for values, so the table and column names are joined into the
    // text; the callers pass them as literals from the registration below. The EXISTS column gives
    // 1 for the row the student's profile points at, else 0.
    auto row =
        context.db.prepare(std::string("SELECT c.") + idColumn + ", c." + nameColumn + ", " +
                           "EXISTS (SELECT 1 FROM student_profile p WHERE p.S_ID = ? AND p." + profileColumn +
                           " = c." + idColumn + ") FROM " + table + " c ORDER BY c." + idColumn);
    // An id that does not parse is bound as -1 instead of being refused, so the list still comes
    // back whole; with no profile under -1, each Status is "0".
    row.bind(1, parseId(context.param("StudentID")).value_or(-1));
    while (row.step())
        rows.push_back(
            {{nameColumn, row.text(1)}, {idColumn, row.text(0)}, {"Status", row.integer(2) ? "1" : "0"}});
    // The bare array is the whole reply here, without the status envelope that getAllProject puts
    // around its list.
    return Reply::ofJson(rows);
}

// Whole years from a "yyyy-MM-dd" birthday to `now`; empty when there is no birthday.
std::string ageOn(const std::string& birthday, double now) {
    // Text of another length counts as no birthday, and the substr calls below rely on the ten
    // characters.
    if (birthday.size() != 10) return "";
    const std::string today = catalogue::chinaTime(now, "%Y-%m-%d");
    int years = std::atoi(today.substr(0, 4).c_str()) - std::atoi(birthday.substr(0, 4).c_str());
    // Zero-padded "MM-dd" texts compare in calendar order. Born 2000-09-15 and asked on
    // 2024-03-01, the years give 24, and "03-01" < "09-15" takes one off: 23. On the birthday
    // itself the texts are equal and nothing is taken off.
    if (today.substr(5) < birthday.substr(5)) --years;
    // A birthday later than today gives a negative count, which is answered like a missing one so
    // that the caller falls back on the stored age.
    return years >= 0 ? std::to_string(years) : "";
}

// Joins two queries into one reply: a single row for the student with the names of the chosen list
// entries, and the interests. The numbers given to text() are positions in the first SELECT, so a
// column added anywhere but at its end shifts the ones after it.
Reply getUserMainInfo(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("0", "用户不存在", Json::object()));
    // The LEFT JOINs keep the student's row when there is no profile yet or a choice is unset; the
    // columns of the absent side are then null.
    auto row = context.db.prepare(
        "SELECT s.S_RealName, s.S_Head, s.S_Telephone, p.S_NickName, p.S_Intro, p.S_Sex, p.S_Age, "
        "p.S_Birthday, "
        "       pt.PapersTypeName, p.S_PapersNumber, ns.StatusName, e.EducationName, p.S_Email, p.S_Address, "
        "       p.S_QQ, p.S_MailCode "
        "  FROM student s LEFT JOIN student_profile p ON p.S_ID = s.S_ID "
        "  LEFT JOIN papers_type pt ON pt.PapersTypeID = p.papers_type "
        "  LEFT JOIN now_status ns ON ns.StatusID = p.now_status "
        "  LEFT JOIN education e ON e.EducationID = p.education WHERE s.S_ID = ?");
    row.bind(1, *user);
    row.step();
    // Null columns become empty strings, so the reply has the same keys whatever the student has
    // filled in.
    const auto text = [&](int column) { return row.isNull(column) ? std::string() : row.text(column); };
    auto interests = Json::array();
    auto interest = context.db.prepare(
        "SELECT p.CT_ID, p.CT_Name FROM user_interest u JOIN project p ON p.CT_ID = u.ProID "
        "WHERE u.S_ID = ? ORDER BY p.CT_Order");
    interest.bind(1, *user);
    while (interest.step())
        interests.push_back({{"ProID", interest.text(0)}, {"ProName", interest.text(1)}});
    const std::string age = ageOn(text(7), context.now);
    Json data;
    data["S_NickName"] = text(3);
    data["S_Intro"] = text(4);
    data["S_RealName"] = text(0);
    // A missing picture stays empty; only a stored path is passed to siteAddress.
    data["S_Head"] = row.isNull(1) ? std::string() : siteAddress(context, row.text(1));
    // With no sex stored the reply says "1", not an empty string as for the other fields.
    data["S_Sex"] = row.isNull(5) ? "1" : row.text(5);
    // The age worked out from the birthday wins, since it moves on with the date; the stored S_Age
    // is used only when ageOn gives nothing.
    data["S_Age"] = age.empty() ? text(6) : age;
    // The count has to be taken before the next line moves the array away.
    data["ProCount"] = std::to_string(interests.size());
    data["ProList"] = std::move(interests);
    data["S_Birthday"] = text(7);
    data["S_PapersType"] = text(8);
    data["S_PapersNumber"] = text(9);
    data["S_NowStatus"] = text(10);
    data["S_Education"] = text(11);
    data["S_Telephone"] = text(2);
    data["S_Email"] = text(12);
    data["S_Address"] = text(13);
    data["S_QQ"] = text(14);
    data["S_MailCode"] = text(15);
    return Reply::ofJson(envelope("1", "", std::move(data)));
}

// An UPDATE that matches no row changes nothing and reports no error, so the setters of
// student_profile call this first, inside the same transaction. An existing row is left as it is.
void ensureProfile(Database& db, long long user) {
    auto row = db.prepare("INSERT OR IGNORE INTO student_profile (S_ID) VALUES (?)");
    row.bind(1, user).run();
}

bool passwordIs(Database& db, long long user, const std::string& password) {
    auto row = db.prepare("SELECT 1 FROM student WHERE S_ID = ? AND S_Password = ?");
    row.bind(1, user).bind(2, password);
    return row.step();
}

// Stores one profile text as it was typed. `check` refuses values that cannot stand there.
Reply setProfileText(const RequestContext& context, const std::string& column, const std::string& key,
                     bool (*check)(const RequestContext&, const std::string&) = nullptr) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("0", "用户不存在"));
    const std::string& value = context.param(key);
    // The check runs before the transaction, so a refused value does not leave an empty profile
    // row behind either.
    if (check && !check(context, value)) return Reply::ofJson(envelope("0", "内容不正确"));
    context.db.transaction([&] {
        ensureProfile(context.db, *user);
        // The column name cannot be bound, so it is joined in; it comes from the kFields table,
        // while the request's value is bound.
        auto set = context.db.prepare("UPDATE student_profile SET " + column + " = ? WHERE S_ID = ?");
        set.bind(1, value).bind(2, *user).run();
    });
    return Reply::ofJson(envelope("1", "修改成功"));
}

bool isBirthday(const RequestContext&, const std::string& value) {
    // An empty value is let through, which lets a student clear the birthday; ageOn then gives no
    // age for it.
    if (value.empty()) return true;
    if (value.size() != 10 || value[4] != '-' || value[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (value[i] < '0' || value[i] > '9') return false;
    // Both sides are two digits by now, so comparing text equals comparing numbers: "2001-13-05"
    // is refused because "13" > "12". The digit loop must come first for this to hold.
    return value.substr(5, 2) >= "01" && value.substr(5, 2) <= "12" && value.substr(8, 2) >= "01" &&
           value.substr(8, 2) <= "31";
}

bool rowExists(Database& db, const std::string& table, const std::string& column, const std::string& value) {
    // Text that is no id is refused without a query.
    const auto id = parseId(value);
    if (!id) return false;
    auto row = db.prepare("SELECT 1 FROM " + table + " WHERE " + column + " = ?");
    row.bind(1, *id);
    return row.step();
}

// This and the next two fit rowExists to the signature of Field::check. Each names the table that
// getUserMainInfo joins on the same profile column, so an accepted choice has a name to show
// there.
bool isPapersType(const RequestContext& c, const std::string& v) {
    return rowExists(c.db, "papers_type", "PapersTypeID", v);
}
bool isNowStatus(const RequestContext& c, const std::string& v) {
    return rowExists(c.db, "now_status", "StatusID", v);
}
bool isEducation(const RequestContext& c, const std::string& v) {
    return rowExists(c.db, "education", "EducationID", v);
}

// The real name is a column of student, not of student_profile, so this does not go through
// setProfileText and needs no ensureProfile.
Reply setUserRealName(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("0", "用户不存在"));
    context.db.transaction([&] {
        auto set = context.db.prepare("UPDATE student SET S_RealName = ? WHERE S_ID = ?");
        set.bind(1, context.param("NewRealName")).bind(2, *user).run();
    });
    return Reply::ofJson(envelope("1", "修改成功"));
}

Reply setUserPassword(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    // An unknown student and a wrong old password get the same answer.
    if (!user || !passwordIs(context.db, *user, context.param("OldPassword")))
        return Reply::ofJson(envelope("-1", "原密码错误"));
    // The screen counts anything but "-1" as changed, so an unusable new password is refused as
    // "-1" too, with its own message.
    const std::string& password = context.param("NewPassword");
    // "(null)" is what C and Objective-C formatting commonly print for a null string, so it is
    // treated like an empty password.
    if (password.empty() || password == "(null)") return Reply::ofJson(envelope("-1", "新密码不能为空"));
    context.db.transaction([&] {
        auto set = context.db.prepare("UPDATE student SET S_Password = ? WHERE S_ID = ?");
        set.bind(1, password).bind(2, *user).run();
    });
    return Reply::ofJson(envelope("1", "密码修改成功"));
}

// Lists the projects with CT_PID 0, the same ones setUserProject accepts, and marks those the
// student has chosen with ProStatus "1".
Reply getAllProject(const RequestContext& context) {
    auto rows = Json::array();
    auto row = context.db.prepare(
        "SELECT p.CT_ID, p.CT_Name, EXISTS (SELECT 1 FROM user_interest u WHERE u.S_ID = ? "
        "AND u.ProID = p.CT_ID) FROM project p WHERE p.CT_PID = 0 ORDER BY p.CT_Order");
    row.bind(1, parseId(context.param("StudentID")).value_or(-1));
    while (row.step())
        rows.push_back(
            {{"ProID", row.text(0)}, {"ProName", row.text(1)}, {"ProStatus", row.integer(2) ? "1" : "0"}});
    return Reply::ofJson(envelope("1", "", std::move(rows)));
}

Reply getUserProject(const RequestContext& context) {
    auto rows = Json::array();
    auto row = context.db.prepare(
        "SELECT p.CT_ID, p.CT_Name FROM user_interest u JOIN project p ON p.CT_ID = u.ProID "
        "WHERE u.S_ID = ? ORDER BY p.CT_Order");
    // An id that does not parse becomes -1, which matches no interest unless one is stored under
    // it; the answer is then an empty list with status "1", not an error.
    row.bind(1, parseId(context.param("StudentID")).value_or(-1));
    while (row.step())
        rows.push_back({{"ProID", row.text(0)}, {"ProName", row.text(1)}});
    return Reply::ofJson(envelope("1", "", std::move(rows)));
}

// Replaces the student's interests with the comma-joined project ids; unknown ids are skipped.
Reply setUserProject(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("0", "用户不存在"));
    const std::string& ids = context.param("NewProIDs");
    // Clearing and adding belong in one transaction: a failure between them must not leave the
    // student without the old interests. A list with no usable id clears them all and still
    // answers "1".
    context.db.transaction([&] {
        auto clear = context.db.prepare("DELETE FROM user_interest WHERE S_ID = ?");
        clear.bind(1, *user).run();
        // Inserting from a SELECT does the checking: an unknown id, or a project whose CT_PID is
        // not 0, selects no row and so adds none. OR IGNORE passes over a row that would break a
        // uniqueness rule, such as an id given twice.
        auto add = context.db.prepare("INSERT OR IGNORE INTO user_interest (S_ID, ProID) "
                                      "SELECT ?1, CT_ID FROM project WHERE CT_ID = ?2 AND CT_PID = 0");
        std::size_t start = 0;
        while (start <= ids.size()) {
            // find gives npos after the last comma, which min brings back to the end of the text.
            // For "3,7" the pieces run 0 to 1 and 2 to 3; start is then 4, past the size of 3, and
            // the loop ends. A trailing comma gives one more, empty piece.
            const std::size_t end = std::min(ids.find(',', start), ids.size());
            if (const auto id = parseId(ids.substr(start, end - start))) {
                // One prepared statement serves all the ids, and SQLite refuses new bindings on a
                // statement that has been stepped and not reset.
                add.reset();
                add.bind(1, *user).bind(2, *id).run();
            }
            start = end + 1;
        }
    });
    return Reply::ofJson(envelope("1", "保存成功"));
}

// Accepts the form of a mainland China mobile number: eleven digits, the first a 1, with no
// country code, spaces or dashes.
bool isPhone(const std::string& phone) {
    if (phone.size() != 11 || phone[0] != '1') return false;
    for (char c : phone)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isEmail(const std::string& email) {
    const std::size_t at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
           email.find_first_of(" '\"") == std::string::npos;
}

// Whether another student than `user` already uses the value in `column` of `table`.
bool takenByOther(Database& db, const char* table, const char* column, const std::string& value,
                  long long user) {
    // The student's own row is left out, so saving an unchanged value again is not reported as
    // taken.
    auto row = db.prepare(std::string("SELECT 1 FROM ") + table + " WHERE " + column + " = ? AND S_ID <> ?");
    row.bind(1, value).bind(2, user);
    return row.step();
}

// The code goes back in ResultStr: the screen compares what the student types with it.
Reply sendCheckMsgNomal(const RequestContext& context) {
    // The number comes from the request's own field, not from a signed key, and no StudentID comes
    // with it.
    const std::string phone = context.field("Mobile").value_or("");
    if (!isPhone(phone)) return Reply::ofJson(envelope("-1", "手机号码不正确"));
    // With no student known, -1 stands for nobody to leave out: a number already on the asking
    // student's own account counts as taken too.
    if (takenByOther(context.db, "student", "S_Telephone", phone, -1))
        return Reply::ofJson(envelope("0", "该手机号已被注册"));
    std::string code;
    context.db.transaction([&] { code = context.sms.sendCode(context.db, phone, "change", context.now); });
    return Reply::ofJson(envelope("1", code));
}

// The statuses differ from setUserEmail's: here "-1" covers both an unknown student and a
// malformed address, and "0" means taken; there "0" is a wrong password and "-2" means taken. Keep
// the two sets apart when changing either.
Reply sendEmailMsg(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("-1", "用户不存在"));
    const std::string& email = context.param("NewEmail");
    if (!isEmail(email)) return Reply::ofJson(envelope("-1", "邮箱地址不正确"));
    if (takenByOther(context.db, "student_profile", "S_Email", email, *user))
        return Reply::ofJson(envelope("0", "该邮箱已被注册"));
    std::string code;
    // The address goes through the same sendCode as a phone number does, with "email" in place of
    // "change". The code is captured by reference because the reply is built after the
    // transaction.
    context.db.transaction([&] { code = context.sms.sendCode(context.db, email, "email", context.now); });
    return Reply::ofJson(envelope("1", code));
}

Reply setUserEmail(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user || !passwordIs(context.db, *user, context.param("Password")))
        return Reply::ofJson(envelope("0", "密码错误"));
    const std::string& email = context.param("NewEmail");
    if (!isEmail(email)) return Reply::ofJson(envelope("-1", "邮箱地址不正确"));
    if (takenByOther(context.db, "student_profile", "S_Email", email, *user))
        return Reply::ofJson(envelope("-2", "该邮箱已被注册"));
    context.db.transaction([&] {
        // The address is kept in student_profile, which may have no row for this student yet.
        ensureProfile(context.db, *user);
        auto set = context.db.prepare("UPDATE student_profile SET S_Email = ? WHERE S_ID = ?");
        set.bind(1, email).bind(2, *user).run();
    });
    return Reply::ofJson(envelope("1", "修改成功"));
}

// Tests in a fixed order, each with its own status: password "0", form "-1", taken "-2". The
// number is a column of student, so no profile row is needed, and unlike in sendCheckMsgNomal the
// student's own number is not counted as taken.
Reply setUserPhone(const RequestContext& context) {
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user || !passwordIs(context.db, *user, context.param("Password")))
        return Reply::ofJson(envelope("0", "密码错误"));
    const std::string& phone = context.param("NewPhone");
    if (!isPhone(phone)) return Reply::ofJson(envelope("-1", "手机号码不正确"));
    if (takenByOther(context.db, "student", "S_Telephone", phone, *user))
        return Reply::ofJson(envelope("-2", "该手机号已被注册"));
    context.db.transaction([&] {
        auto set = context.db.prepare("UPDATE student SET S_Telephone = ? WHERE S_ID = ?");
        set.bind(1, phone).bind(2, *user).run();
    });
    return Reply::ofJson(envelope("1", "修改成功"));
}

} // namespace

// Ties each method's path to its handler and to the keys its request carries. The handlers read
// their parameters by these same names, so a key renamed here must be renamed in its handler too.
void registerStudentWebServiceProfile(MethodRegistry& registry) {
    const std::string service = "StudentWebService.asmx/";
    // Gives the methods registered through it the same "Student" field, so that each call states
    // only its name, keys and handler. It captures by reference and must not outlive this
    // function.
    const auto signedMethod = [&](const std::string& method, std::vector<std::string> keys,
                                  MethodHandler handler) {
        registry.add(
            {.path = service + method, .field = "Student", .keys = std::move(keys), .isSigned = true},
            std::move(handler));
    };
    signedMethod("GetNowStatusList", {"StudentID"}, [](const RequestContext& c) {
        return choiceList(c, "now_status", "StatusID", "StatusName", "now_status");
    });
    signedMethod("GetEducationList", {"StudentID"}, [](const RequestContext& c) {
        return choiceList(c, "education", "EducationID", "EducationName", "education");
    });
    signedMethod("GetPapersTypeList", {"StudentID"}, [](const RequestContext& c) {
        return choiceList(c, "papers_type", "PapersTypeID", "PapersTypeName", "papers_type");
    });
    signedMethod("GetUserMainInfo", {"StudentID"}, getUserMainInfo);
    signedMethod("SetUserPassword", {"StudentID", "OldPassword", "NewPassword"}, setUserPassword);
    signedMethod("SetUserRealName", {"StudentID", "NewRealName"}, setUserRealName);
    // One row describes one setter: the method's name, the key holding the new value, the
    // student_profile column it goes to, and the check it must pass. A null check takes the text
    // as it comes.
    struct Field {
        const char* method;
        const char* key;
        const char* column;
        bool (*check)(const RequestContext&, const std::string&);
    };
    // A further plain profile setter needs only a row here. The column is joined into the SQL of
    // setProfileText, so it has to be a literal naming a real column of student_profile.
    static const Field kFields[] = {
        {"SetUserNickName", "NewNickName", "S_NickName", nullptr},
        {"SetUserIntro", "NewIntro", "S_Intro", nullptr},
        {"SetUserBirthday", "NewBirthday", "S_Birthday", isBirthday},
        {"SetUserAddress", "NewAddress", "S_Address", nullptr},
        {"SetUserMailCode", "NewMailCode", "S_MailCode", nullptr},
        {"SetUserQQ", "NewQQ", "S_QQ", nullptr},
        {"SetUserPapersType", "NewPapersType", "papers_type", isPapersType},
        {"SetUserPapersNumber", "NewPapersNumber", "S_PapersNumber", nullptr},
        {"SetUserNowStatus", "NewNowStatus", "now_status", isNowStatus},
        {"SetUserEducation", "NewEducation", "education", isEducation},
    };
    // The row is captured by value, so the handler holds its own copy when a request runs it after
    // this loop has ended.
    for (const Field& field : kFields)
        signedMethod(field.method, {"StudentID", field.key}, [field](const RequestContext& c) {
            return setProfileText(c, field.column, field.key, field.check);
        });
    signedMethod("GetAllProject", {"StudentID"}, getAllProject);
    signedMethod("GetUserProject", {"StudentID"}, getUserProject);
    signedMethod("SetUserProject", {"StudentID", "NewProIDs"}, setUserProject);
    signedMethod("SendEmailMsg", {"StudentID", "NewEmail"}, sendEmailMsg);
    // Registered directly because signedMethod would set the field to "Student"; this request
    // carries its number in "Mobile" and lists no keys.
    registry.add({.path = service + "SendCheckMsgNomal", .field = "Mobile", .isSigned = true},
                 sendCheckMsgNomal);
    signedMethod("SetUserEmail", {"StudentID", "Password", "NewEmail"}, setUserEmail);
    signedMethod("SetUserPhone", {"StudentID", "Password", "NewPhone"}, setUserPhone);
}

} // namespace server
