/*
 * Checks the ground the service methods stand on: how parameter texts are cut into values, how
 * signatures are judged, what is logged, how replies are labelled, and how faults set by a test
 * change them. The parser is tested directly; the rest goes over HTTP to a running server, whose
 * log, faults and database the tests then reach through school(). Faults are keyed by the request
 * path without its leading slash. The restart test and the registry test set up servers of their
 * own, the first with a database file, the second with an added method.
 */
#include "ServerTestFixture.h"

#include "server/src/ParamTextParser.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace servertest {
namespace {

using server::Fault;

// The texts are not escaped, so a quote or comma inside a value is told from a separator only by
// the key that follows it. In the second case the value a','x keeps its quotes and comma, because
// the cut comes only where ','SPassword':' begins.
TEST(ParamTextParser, CutsValuesAtTheSeparatorsOfTheKnownKeys) {
    struct Case {
        std::string text;
        std::vector<std::string> keys;
        std::vector<std::string> values;
    };
    // The third case ends its value with '} as well, so the text must be closed at its very end
    // and not at the first such pair.
    const std::vector<Case> cases = {
        {"{'Type':'1','Code':'a'b'}", {"Type", "Code"}, {"1", "a'b"}},
        {"{'SName':'a','x','SPassword':'p,q'}", {"SName", "SPassword"}, {"a','x", "p,q"}},
        {"{'A':'{}:'}'}", {"A"}, {"{}:'}"}},
        {"{'A':'','B':'(null)'}", {"A", "B"}, {"", "(null)"}},
        {"{'SRealName':'张三','STelephone':'13800138000','SPassword':' 1 '}",
         {"SRealName", "STelephone", "SPassword"},
         {"张三", "13800138000", " 1 "}},
    };
    for (const auto& c : cases) {
        const auto values = server::parseParamText(c.text, c.keys);
        ASSERT_TRUE(values) << c.text;
        EXPECT_EQ(*values, c.values) << c.text;
    }
}

TEST(ParamTextParser, RefusesMissingKeysWrongOrderAndUnclosedTexts) {
    // In order: a missing key, the known keys in the wrong order, no closing brace, a text of
    // another form, an empty text, and a value that is opened but never closed.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"{'SName':'abc'}", {"SName", "SPassword"}},
        {"{'SPassword':'1','SName':'abc'}", {"SName", "SPassword"}},
        {"{'SName':'abc','SPassword':'1'", {"SName", "SPassword"}},
        {"SName=abc", {"SName"}},
        {"", {"SName"}},
        {"{'A':'", {"A"}},
    };
    for (const auto& [text, keys] : cases) {
        // Declared inside the loop so that a message left by an earlier case cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(server::parseParamText(text, keys, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(ServerTest, LogsFieldsInArrivalOrderAndReadsQuotedValues) {
    // The password holds the very separator that introduces SPassword and ends with the closing
    // pair. It survives only if the last value runs from the first separator to the end of the
    // text.
    const std::string password = "a'b','SPassword':'}";
    auto reply = call("StudentWebService.asmx/CheckRegisterTwo", "Student",
                      {"SRealName", "STelephone", "SPassword"}, {"陈静", "13512340000", password}, true);
    ASSERT_TRUE(reply);
    EXPECT_EQ(json(reply)[0]["Code"], "1");

    reply = call("StudentWebService.asmx/CheckLoginTwo", "Student", {"SName", "SPassword"},
                 {"13512340000", password}, true);
    ASSERT_TRUE(reply);
    EXPECT_EQ(json(reply)[0]["S_RealName"], "陈静");

    // A fresh server starts with an empty log, so entry 0 is the registration and entry 1 the
    // sign-in.
    const auto log = school().requestLog();
    ASSERT_EQ(log.size(), 2u);
    const auto& signIn = log[1];
    EXPECT_EQ(signIn.path, "StudentWebService.asmx/CheckLoginTwo");
    EXPECT_EQ(signIn.httpMethod, "POST");
    ASSERT_EQ(signIn.form.size(), 2u);
    EXPECT_EQ(signIn.form[0].first, "Student");
    EXPECT_EQ(signIn.form[1].first, "MD5code");
    EXPECT_EQ(signIn.paramKeys, (std::vector<std::string>{"SName", "SPassword"}));
    EXPECT_EQ(signIn.paramValues[1], password);
    // signatureOk is an optional, so this comparison fails for an entry without a value as well as
    // for false.
    EXPECT_EQ(signIn.signatureOk, true);
}

TEST_F(ServerTest, RefusesABadSignatureWithoutRunningTheMethod) {
    const std::string text =
        core::paramText({"SRealName", "STelephone", "SPassword"}, {"周密", "13522223333", "123456"});
    // Two ways to fail: a signature that does not match the text, and no signature field at all.
    // Both must give 403 and be logged as false.
    for (const Fields& fields :
         {Fields{{"Student", text}, {"MD5code", "0123456789ABCDEF"}}, Fields{{"Student", text}}}) {
        auto reply = post("StudentWebService.asmx/CheckRegisterTwo", fields);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 403);
        EXPECT_EQ(reply->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    }
    for (const auto& entry : school().requestLog())
        EXPECT_EQ(entry.signatureOk, false);

    // The refused registrations created nothing: the number is still free.
    auto reply = post("StudentWebService.asmx/SendRegCheckMsg", {{"Mobile", "13522223333"}});
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->body, "-1");
    // This method is called unsigned and still answers, and its entry has no signature result. An
    // empty value thus differs from false, which stands for a signature that was needed and was
    // wrong or absent.
    EXPECT_FALSE(school().requestLog().back().signatureOk.has_value());
}

TEST_F(ServerTest, LabelsJsonAndBareTextRepliesAsPlainText) {
    auto jsonReply = post("AppActionName.asmx/GetPublicLogin", {});
    // A number of five digits gets the bare text "-2", which gives the test a reply that is not an
    // object to set beside the JSON one.
    auto textReply = post("StudentWebService.asmx/SendRegCheckMsg", {{"Mobile", "12345"}});
    ASSERT_TRUE(jsonReply && textReply);
    EXPECT_EQ(jsonReply->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_TRUE(json(jsonReply).is_object());
    EXPECT_EQ(textReply->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(textReply->body, "-2");
}

TEST_F(ServerTest, RefusesMalformedRequestsAndUnknownMethods) {
    struct Case {
        std::string path;
        Fields fields;
        int status;
    };
    // The third case differs from a good request only in the small "s" of the field name: names
    // are matched by case, so the field counts as missing.
    const std::vector<Case> cases = {
        {"StudentWebService.asmx/ChangeUserPass",
         {{"Student", "{'Type':'S_Telephone','SPassword':'12345678'}"}},
         400},
        {"StudentWebService.asmx/ChangeUserPass", {}, 400},
        {"ClassService.asmx/GetMyClass", {{"student", "10001"}}, 400},
        {"StudentWebService.asmx/NoSuchMethod", {}, 404},
    };
    for (const auto& c : cases) {
        auto reply = post(c.path, c.fields);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, c.status) << c.path;
        // Refused requests are logged too, even for a method that does not exist, so the last
        // entry belongs to the request just sent.
        EXPECT_FALSE(school().requestLog().back().refusal.empty()) << c.path;
    }
}

// Each fault is set, met by one request, and followed by a second request that must get the normal
// six rows. The method was chosen for its array reply, which the faults for null fields and for an
// object in place of an array need.
TEST_F(ServerTest, PlaysFaultsOncePerRequestUnlessSticky) {
    const std::string path = "AppActionName.asmx/GetButtonStatus";
    struct Case {
        Fault fault;
        int status;
        std::string contentType;
        // Looks at the body alone; status and content type are compared in the loop for every
        // case.
        std::function<void(const std::string& body)> check;
    };
    const std::vector<Case> cases = {
        {Fault::of(Fault::Kind::EmptyBody), 200, "text/plain; charset=utf-8",
         [](const std::string& body) { EXPECT_EQ(body, ""); }},
        {Fault::of(Fault::Kind::OneSpace), 200, "text/plain; charset=utf-8",
         [](const std::string& body) { EXPECT_EQ(body, " "); }},
        {Fault::bareText("-1"), 200, "text/plain; charset=utf-8",
         [](const std::string& body) { EXPECT_EQ(body, "-1"); }},
        {Fault::of(Fault::Kind::NonJson), 200, "text/plain; charset=utf-8",
         [](const std::string& body) {
             // With exceptions switched off, parse returns a discarded value for bad input instead
             // of throwing out of the check.
             EXPECT_TRUE(nlohmann::json::parse(body, nullptr, false).is_discarded());
         }},
        {Fault::of(Fault::Kind::Http500), 500, "text/plain; charset=utf-8", [](const std::string&) {}},
        {Fault::of(Fault::Kind::WrongContentType), 200, "application/json; charset=utf-8",
         [](const std::string& body) { EXPECT_EQ(nlohmann::json::parse(body).size(), 6u); }},
        {Fault::of(Fault::Kind::NullFields), 200, "text/plain; charset=utf-8",
         [](const std::string& body) {
             // The fault keeps the six rows and their keys and sets only the values to null.
             const auto rows = nlohmann::json::parse(body);
             ASSERT_EQ(rows.size(), 6u);
             for (const auto& row : rows)
                 EXPECT_EQ(row, (nlohmann::json{{"ButtonName", nullptr}, {"ButtonStatus", nullptr}}));
         }},
        {Fault::of(Fault::Kind::ObjectForArray), 200, "text/plain; charset=utf-8",
         [](const std::string& body) { EXPECT_EQ(nlohmann::json::parse(body)["ButtonName"], "我的课程"); }},
    };
    for (const auto& c : cases) {
        school().setFault(path, c.fault);
        auto faulty = post(path, {});
        ASSERT_TRUE(faulty);
        EXPECT_EQ(faulty->status, c.status);
        EXPECT_EQ(faulty->get_header_value("Content-Type"), c.contentType);
        c.check(faulty->body);
        // The fault was used up by the request before, so nothing is cleared here; clearing it
        // would hide a fault that stays.
        auto normal = post(path, {});
        ASSERT_TRUE(normal);
        EXPECT_EQ(json(normal).size(), 6u) << "a one-shot fault stays";
    }

    // The second argument makes the fault sticky: it answers twice in a row and lasts until
    // clearFault takes it away.
    school().setFault(path, Fault::bareText("0", true));
    EXPECT_EQ(post(path, {})->body, "0");
    EXPECT_EQ(post(path, {})->body, "0");
    school().clearFault(path);
    EXPECT_TRUE(json(post(path, {})).is_array());
}

TEST_F(ServerTest, DropsTheConnectionBeforeTheBody) {
    school().setFault("AppActionName.asmx/GetPublicLogin", Fault::of(Fault::Kind::DropConnection));
    // A dropped connection gives an empty result with no status to read, so only the result itself
    // is tested.
    auto dropped = post("AppActionName.asmx/GetPublicLogin", {});
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(post("AppActionName.asmx/GetPublicLogin", {}));
}

TEST_F(ServerTest, HoldsADelayedRequestUntilReleasedOrStopped) {
    school().setFault("AppActionName.asmx/GetPublicLogin", Fault::delay(60, true));
    // The timeout is given as seconds and microseconds, so the client waits 0.2 seconds and gives
    // up while the server still holds the request.
    m_client->set_read_timeout(0, 200000);
    EXPECT_FALSE(post("AppActionName.asmx/GetPublicLogin", {})) << "the client gave up first";
    // The count still includes the request whose client has gone. The wait further down relies on
    // this: the next held request makes it two, not one.
    EXPECT_EQ(school().delayedCount(), 1);
    EXPECT_EQ(school().requestLog().size(), 1u) << "the held request is logged on arrival";

    // A held request answers normally once released.
    m_client->set_read_timeout(5, 0);
    nlohmann::json released;
    // The post blocks until the release, so it needs a thread of its own. Until the join, this
    // thread must leave m_client and released alone.
    std::thread caller([&] { released = json(post("AppActionName.asmx/GetPublicLogin", {})); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for the second request to be held before releasing, since a release that came first
    // could miss it. The deadline keeps a request that never arrives from hanging the test.
    while (school().delayedCount() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    school().releaseDelayed();
    caller.join();
    EXPECT_EQ(released["user"], "gongkaike");

    // One more held request: stopping the server must not wait for its delay.
    m_client->set_read_timeout(0, 200000);
    // The fault is sticky, so this third request is held as well and is still waiting when the
    // server is stopped.
    EXPECT_FALSE(post("AppActionName.asmx/GetPublicLogin", {}));
    school().stop();
    EXPECT_FALSE(school().isRunning());
}

TEST_F(ServerTest, APictureMeetsItsFaultAsAMethodDoes) {
    const std::string picture = "/images/avatar/default.png";
    // The fault is named without the leading slash that the request path carries, as the method
    // faults are.
    school().setFault("images/avatar/default.png", Fault::of(Fault::Kind::Http500));
    EXPECT_EQ(m_client->Get(picture)->status, 500);
    EXPECT_EQ(m_client->Get(picture)->status, 200) << "a one-shot fault stays";

    school().setFault("images/avatar/default.png", Fault::delay(60, true));
    m_client->set_read_timeout(0, 200000);
    EXPECT_FALSE(m_client->Get(picture)) << "the picture is held";
    EXPECT_EQ(school().delayedCount(), 1);
    // The delay is sticky; without clearing it the last request would be held too and run into its
    // timeout.
    school().clearFault("images/avatar/default.png");
    m_client->set_read_timeout(5, 0);
    EXPECT_EQ(m_client->Get(picture)->status, 200);
}

// SetUp has already started a server in memory, which the first startServer call replaces with one
// on the file. A student and a changed public login are stored, the server is destroyed, and a
// second one on the same file must know both.
TEST_F(ServerTest, KeepsItsStateInADatabaseFileAcrossARestart) {
    // The process ID in the name keeps test runs at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("veltaro-server-test-" + std::to_string(::getpid()) + ".db");
    // Clears what a broken-off run may have left under this name; a file that does not exist is no
    // error.
    std::filesystem::remove(file);
    server::SchoolServer::Options options;
    options.dbPath = file.string();

    startServer(options);
    auto reply = call("StudentWebService.asmx/CheckRegisterTwo", "Student",
                      {"SRealName", "STelephone", "SPassword"}, {"孙悦", "13688889999", "sy123456"}, true);
    ASSERT_TRUE(reply);
    ASSERT_EQ(json(reply)[0]["Code"], "1");
    school().setPublicLogin({"gongkaike", "gk123456", "0"});
    // The old server has to go before the next startServer call, which builds the new one before
    // its assignment frees the old. Otherwise both would have the file open at once.
    m_client.reset();
    m_server.reset();

    startServer(options);
    reply = call("StudentWebService.asmx/CheckLoginTwo", "Student", {"SName", "SPassword"},
                 {"13688889999", "sy123456"}, true);
    ASSERT_TRUE(reply);
    EXPECT_EQ(json(reply)[0]["S_RealName"], "孙悦");
    EXPECT_EQ(json(post("AppActionName.asmx/GetPublicLogin", {}))["status"], "0");
    long long students = 0;
    school().withDatabase([&](server::Database& db) {
        auto count = db.prepare("SELECT COUNT(*) FROM student");
        count.step();
        students = count.integer(0);
    });
    // Five seeded students and the one registered above make six; a second seeding would change
    // the count.
    EXPECT_EQ(students, 6) << "the seed ran once";
    // The server is destroyed first so that the file is no longer in use when it is removed.
    m_client.reset();
    m_server.reset();
    std::filesystem::remove(file);
}

TEST_F(ServerTest, ServesAvatarPicturesAsPng) {
    for (const std::string path :
         {"/images/avatar/default.png", "/images/avatar/10001.png", "/images/class/1001.png"}) {
        auto reply = m_client->Get(path.c_str());
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200) << path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
        // Compares the eight bytes that open every PNG file, so a text sent under the image type
        // would fail.
        EXPECT_EQ(reply->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    }
    EXPECT_EQ(m_client->Get("/images/avatar/99999.png")->status, 404);
}

// Adds a method before the server starts and calls it with a multipart form. The handler reads
// func out of the parameter text in "param" and note straight from the form, and returns what it
// saw of the file, so the reply shows what reached it.
TEST(SchoolServerRegistry, ServesAddedMethodsWithMultipartFieldsAndFiles) {
    server::SchoolServer school;
    school.registry().add({.path = "Function/EchoApi.ashx", .field = "param", .keys = {"func"}},
                          [](const server::RequestContext& context) {
                              EXPECT_EQ(context.param("func"), "Echo");
                              EXPECT_EQ(context.field("note"), "备注");
                              return server::Reply::ofJson(
                                  {{"files", context.files.size()},
                                   {"name", context.files.empty() ? "" : context.files[0].filename},
                                   {"bytes", context.files.empty() ? 0 : context.files[0].content.size()}});
                          });
    ASSERT_TRUE(school.start()) << school.lastError();
    httplib::Client client("127.0.0.1", school.port());
    const httplib::MultipartFormDataItems items = {
        {"param", "{'func':'Echo'}", "", ""},
        {"note", "备注", "", ""},
        {"file", std::string("\x89PNG\0\1", 6), "image.png", "image/png"},
    };
    auto reply = client.Post("/Function/EchoApi.ashx", items);
    ASSERT_TRUE(reply);
    EXPECT_EQ(nlohmann::json::parse(reply->body),
              (nlohmann::json{{"files", 1}, {"name", "image.png"}, {"bytes", 6}}));
    // The content type of the file is not part of the reply and is read from the log instead.
    EXPECT_EQ(school.requestLog().at(0).files.at(0).contentType, "image/png");
}

} // namespace
} // namespace servertest
