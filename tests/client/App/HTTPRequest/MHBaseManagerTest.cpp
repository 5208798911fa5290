/*
 * Sends requests through the shared VTHTTPManager to the fixture's server and checks what the
 * request layer hands back. A test may first make the server misbehave with injectFault; it then
 * starts a request whose callbacks fill an Outcome, and runs the main loop with waitFor or settle,
 * because no reply arrives inside the call itself. The indicator tests watch
 * ui::ProgressHud::shared(), one object used by all these requests, so one request can hide what
 * another has shown. The remaining tests compare the form fields built from a CatalogueRow, the
 * signature text, and the lookup of managers and operations by name.
 */
#include "client/App/HTTPRequest/MHBaseManager.h"
#include "client/App/HTTPRequest/RequestManagerRegistry.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ProgressHud.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using server::Fault;

constexpr const char* kSwitchPath = "AppActionName.asmx/GetPublicLogin";
constexpr const char* kButtonsPath = "AppActionName.asmx/GetButtonStatus";

// What one request handed to its callbacks.
struct Outcome {
    // waitFor polls this flag. The callbacks assign the whole struct at once, so the other members
    // are already filled when a waiting test goes on.
    bool done = false;
    bool succeeded = false;
    core::Value reply;
    std::optional<net::Error> error;
    std::string responseString;
    // Sampled while the callback runs, which tells a dismissal before the callback from one after
    // it.
    bool hudVisibleInCallback = false;
};

// The returned callback keeps a reference, so the Outcome must stay in scope until the reply has
// come. The tests therefore wait or settle before they return.
MHBaseManager::Success recordSuccess(Outcome& outcome) {
    return [&outcome](const net::RequestOperation& operation, const core::Value& reply) {
        outcome = {true,
                   true,
                   reply,
                   std::nullopt,
                   operation.responseString(),
                   ui::ProgressHud::shared().isVisible()};
    };
}

MHBaseManager::Failure recordFailure(Outcome& outcome) {
    return [&outcome](const net::RequestOperation& operation, const net::Error& error) {
        outcome = {true, false, {}, error, operation.responseString(), ui::ProgressHud::shared().isVisible()};
    };
}

class MHBaseManagerTest : public support::VeltaroTest {
protected:
    VTHTTPManager& manager() { return *VTHTTPManager::sharedInstance(); }

    // Runs the loop only until this one callback has been called. Other requests may still be
    // under way afterwards; settle() is used where they must finish too.
    static void waitFor(const Outcome& outcome) {
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return outcome.done; }, 10));
    }
};

TEST_F(MHBaseManagerTest, RepliesReachTheCallbackTheirFormCalls) {
    struct Case {
        const char* name;
        std::optional<Fault> fault;
        bool succeeds;
        // Null in the succeeding row, and read only on the failure branch, where a std::string is
        // built from it.
        const char* domain; // of the error
        long code;
        const char* raw; // the raw reply text the callback reads; nullptr: not checked
        bool logged;     // "请求成功返回的数据：" written
    };
    // The blank replies get as far as the log and are then refused with the client's own domain
    // "RAVU" and code 503, which is no HTTP status here: a real one, as in the HTTP 500 row, comes
    // under kStatusErrorDomain. Bare text such as "1" fails earlier, in parsing, so nothing is
    // logged, yet the callback can still read it from the operation.
    const Case cases[] = {
        {"JSON object", std::nullopt, true, nullptr, 0, nullptr, true},
        {"empty body", Fault::of(Fault::Kind::EmptyBody), false, "RAVU", 503, "", true},
        {"one blank", Fault::of(Fault::Kind::OneSpace), false, "RAVU", 503, " ", true},
        {"bare text", Fault::bareText("1"), false, net::kParseErrorDomain, net::kErrorBadJson, "1", false},
        {"not JSON", Fault::of(Fault::Kind::NonJson), false, net::kParseErrorDomain, net::kErrorBadJson,
         nullptr, false},
        {"labelled application/json", Fault::of(Fault::Kind::WrongContentType), false,
         net::kContentTypeErrorDomain, net::kErrorUnacceptableContentType, nullptr, false},
        {"HTTP 500", Fault::of(Fault::Kind::Http500), false, net::kStatusErrorDomain, 500, nullptr, false},
        {"dropped connection", Fault::of(Fault::Kind::DropConnection), false, net::kClientErrorDomain,
         net::kErrorConnectionLost, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log outlives a request, so without this a line from an earlier row would satisfy or
        // spoil the checks of the next.
        core::clearLog();
        // The row without a fault comes first, so no fault has been injected on this path when it
        // runs.
        if (c.fault) injectFault(kSwitchPath, *c.fault);
        Outcome outcome;
        manager().GetStateshowHud(false, recordSuccess(outcome), recordFailure(outcome));
        EXPECT_FALSE(outcome.done) << "delivered inside the call";
        waitFor(outcome);

        EXPECT_EQ(outcome.succeeded, c.succeeds);
        if (c.succeeds) {
            EXPECT_TRUE(outcome.reply.isObject());
            EXPECT_TRUE(outcome.reply.contains("status"));
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain, c.domain);
            EXPECT_EQ(outcome.error->code, c.code);
            if (std::string(c.domain) == "RAVU") {
                EXPECT_EQ(outcome.error->description, "无返回");
            }
        }
        if (c.raw) {
            EXPECT_EQ(outcome.responseString, c.raw);
        }
        // Two checks, because each is strict in one direction. With the reply text added, a logged
        // row must show its own reply; with the prefix alone, an unlogged row must have written no
        // such line at all, whatever text followed.
        EXPECT_EQ(core::logContains("请求成功返回的数据：" + outcome.responseString), c.logged);
        EXPECT_EQ(core::logContains("请求成功返回的数据："), c.logged);
    }
}

// An array at the top level counts as a valid reply and is not wrapped in an object: the value
// must equal a fresh parse of the raw text.
TEST_F(MHBaseManagerTest, BareArrayReachesSuccessUnchanged) {
    Outcome outcome;
    manager().GetButtonStatusshowHud(false, recordSuccess(outcome), recordFailure(outcome));
    waitFor(outcome);
    ASSERT_TRUE(outcome.succeeded);
    ASSERT_TRUE(outcome.reply.isArray());
    EXPECT_EQ(outcome.reply, *core::Value::parseReply(outcome.responseString));
    EXPECT_EQ(requestCount(kButtonsPath), 1);
}

// The indicator is a plain on/off state and does not count its users. The first request shows it,
// its callback starts a second request that shows it again, and the dismissal after the callback
// then hides it although the second is still running. Two shows and two dismissals result.
TEST_F(MHBaseManagerTest, IndicatorIsDismissedOnlyAfterTheSuccessCallbackReturns) {
    auto& hud = ui::ProgressHud::shared();
    Outcome first;
    Outcome second;
    manager().GetStateshowHud(
        true,
        [&](const net::RequestOperation& operation, const core::Value& reply) {
            // Recorded before the nested request starts, so hudVisibleInCallback reflects the
            // first request's indicator and not the one shown next.
            recordSuccess(first)(operation, reply);
            // A request started here shows the indicator again; the first one's dismissal follows.
            manager().GetButtonStatusshowHud(true, recordSuccess(second), recordFailure(second));
        },
        recordFailure(first));
    // Checked before the loop has run: the indicator goes up inside the call, not when the request
    // is sent or answered.
    EXPECT_TRUE(hud.isVisible());
    EXPECT_EQ(hud.status(), "载入中...");

    waitFor(first);
    EXPECT_TRUE(first.succeeded);
    EXPECT_TRUE(first.hudVisibleInCallback);
    EXPECT_FALSE(hud.isVisible()) << "hidden as soon as the first callback returned";
    // The loop stopped as soon as the first callback had run, so the hidden indicator seen above
    // cannot be the second request's own dismissal.
    EXPECT_FALSE(second.done);

    settle();
    EXPECT_TRUE(second.succeeded);
    EXPECT_EQ(hud.showCount(), 2);
    EXPECT_EQ(hud.dismissCount(), 2);
}

// Three requests overlap: one held by the server with the indicator up, one failing with HTTP 500
// and one answered with an empty body, the last two sent without the indicator flag. Only the
// empty reply hides the indicator that belongs to the held request.
TEST_F(MHBaseManagerTest, EmptyReplyHidesAnotherRequestsIndicatorButOtherErrorsDoNot) {
    auto& hud = ui::ProgressHud::shared();
    // A request with the indicator, held by the server until released.
    injectFault(kButtonsPath, Fault::delay(30));
    Outcome held;
    manager().GetButtonStatusshowHud(true, recordSuccess(held), recordFailure(held));
    // Once the server is holding the request, its reply cannot dismiss the indicator during the
    // steps below.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() == 1; }, 10));

    injectFault(kSwitchPath, Fault::of(Fault::Kind::Http500));
    Outcome failed;
    manager().GetStateshowHud(false, recordSuccess(failed), recordFailure(failed));
    waitFor(failed);
    EXPECT_TRUE(failed.hudVisibleInCallback);
    EXPECT_TRUE(hud.isVisible()) << "an error without the flag leaves the indicator alone";

    injectFault(kSwitchPath, Fault::of(Fault::Kind::EmptyBody));
    Outcome empty;
    manager().GetStateshowHud(false, recordSuccess(empty), recordFailure(empty));
    waitFor(empty);
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->code, 503);
    // The order is the reverse of the success path, where the indicator is still visible inside
    // the callback.
    EXPECT_FALSE(empty.hudVisibleInCallback) << "hidden before the failure callback";
    EXPECT_FALSE(hud.isVisible());

    // Lets the held request finish while its Outcome is still in scope.
    server().releaseDelayed();
    settle();
    EXPECT_TRUE(held.succeeded);
}

TEST_F(MHBaseManagerTest, FormFieldsOfCatalogueRows) {
    const CatalogueRow pair{.path = "A.asmx/B", .field = "Student", .keys = {"Type", "Code"}};
    const CatalogueRow signedPair{
        .path = "A.asmx/B", .field = "Student", .keys = {"Type", "Code"}, .isSigned = true};
    const CatalogueRow reordered{.path = "A.asmx/B",
                                 .field = "Student",
                                 .keys = {"StudentID", "Password", "NewEmail"},
                                 .isSigned = true,
                                 .argumentOrder = {0, 2, 1}};
    // Without keys the argument itself is the field's value, with no braces or quotes around it.
    const CatalogueRow plain{.path = "A.asmx/B", .field = "Mobile"};
    const CatalogueRow signedPlain{.path = "A.asmx/B", .field = "Mobile", .isSigned = true};
    const CatalogueRow fixed{.path = "A.asmx/B", .field = "CTID", .fixedValue = "0"};
    // A row without a field yields no form at all (nullopt), unlike a plain field whose argument
    // is absent, which yields an empty form.
    const CatalogueRow none{.path = "A.asmx/B"};
    const std::string quoted = "{'Type':'1','Code':'a'b'}";
    struct Case {
        const char* name;
        // A reference to one of the rows above, which must therefore outlive the table.
        const CatalogueRow& row;
        std::vector<core::OptText> args;
        std::optional<net::FormFields> fields;
    };
    // The signature covers the parameter text exactly as sent, including an unescaped quote or the
    // "(null)" written for an absent argument. One row spells its signature out, so an error
    // shared by formFields and requestSignature would still show; the others compute it.
    const Case cases[] = {
        {"quote unescaped", pair, {"1", "a'b"}, net::FormFields{{"Student", quoted}}},
        {"signed as sent",
         signedPair,
         {"1", "a'b"},
         net::FormFields{{"Student", quoted}, {"MD5code", "79913CDCC5274A99"}}},
        {"absent is (null)",
         signedPair,
         {"1", std::nullopt},
         net::FormFields{{"Student", "{'Type':'1','Code':'(null)'}"},
                         {"MD5code", core::requestSignature("{'Type':'1','Code':'(null)'}")}}},
        {"empty stays empty", pair, {"", "x"}, net::FormFields{{"Student", "{'Type':'','Code':'x'}"}}},
        {"keys in their own order",
         reordered,
         {"7", "a@b.cn", "pw"},
         net::FormFields{
             {"Student", "{'StudentID':'7','Password':'pw','NewEmail':'a@b.cn'}"},
             {"MD5code", core::requestSignature("{'StudentID':'7','Password':'pw','NewEmail':'a@b.cn'}")}}},
        {"plain", plain, {"13800000000"}, net::FormFields{{"Mobile", "13800000000"}}},
        {"plain absent sends nothing", plain, {std::nullopt}, net::FormFields{}},
        {"signed plain",
         signedPlain,
         {"138"},
         net::FormFields{{"Mobile", "138"}, {"MD5code", core::requestSignature("138")}}},
        {"fixed value", fixed, {}, net::FormFields{{"CTID", "0"}}},
        {"no fields", none, {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MHBaseManager::formFields(c.row, c.args), c.fields) << c.name;
}

TEST_F(MHBaseManagerTest, SignatureIsTheMiddleSixteenUpperCaseDigits) {
    // A known value pins the algorithm; the loop below checks only length and alphabet, also for
    // text outside ASCII.
    EXPECT_EQ(MHBaseManager::md5("{'SName':'abc','SPassword':'123456'}"), "E93EDCE3DE6E3F6A");
    for (const char* input : {"", "(null)", "{'Page':'2'}", "载入中..."}) {
        std::string signature = MHBaseManager::md5(input);
        EXPECT_EQ(signature.size(), 16u);
        EXPECT_EQ(signature.find_first_not_of("0123456789ABCDEF"), std::string::npos) << signature;
    }
}

TEST_F(MHBaseManagerTest, ManagersAreOneInstanceEachAndReachableByName) {
    EXPECT_EQ(VTHTTPManager::sharedInstance(), VTHTTPManager::sharedInstance());
    EXPECT_EQ(requestManagerNamed("VTHTTPManager"), VTHTTPManager::sharedInstance());
    EXPECT_EQ(requestManagerNamed("NoSuchManager"), nullptr);
    const auto names = requestManagerNames();
    // Both sizes are needed: a name listed twice would leave the vector at 7 but shrink the set to
    // 6.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 7u)
        << "seven managers, each named once";
    EXPECT_EQ(names.size(), 7u);
    for (const auto& name : names)
        EXPECT_NE(requestManagerNamed(name), nullptr) << name;

    auto& vt = manager();
    // sendByName refuses an unknown operation or too short an argument list by returning false,
    // and accepts null callbacks.
    EXPECT_FALSE(vt.sendByName("noSuchOperation", {}, false, nullptr, nullptr));
    EXPECT_FALSE(vt.sendByName("customerLoginWithSName", {"abc"}, false, nullptr, nullptr))
        << "too few arguments";
    EXPECT_TRUE(vt.sendByName("customerLoginWithSName", {"abc", "pw"}, false, nullptr, nullptr));
    settle();
    // A count of one shows that the refused call to the same operation, with its single argument,
    // sent nothing.
    EXPECT_EQ(requestCount("StudentWebService.asmx/CheckLoginTwo"), 1);
}

} // namespace
