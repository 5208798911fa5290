#include "platform/services/PaymentClient.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"
#include "tests/platform/services/PaymentNoticeSink.h"
#include "tests/support/UnwritableFile.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using services::PaymentClient;
using services::PaymentNotices;
using Answer = paymenttest::PaymentNoticeSink::Answer;
using paymenttest::payEach;
using Texts = std::vector<std::string>;

// Every way a site does not take a notice.
const std::pair<Answer, const char*> kRefusals[] = {
    {Answer::Busy, "503"}, {Answer::Fail, "fail"}, {Answer::Drop, "dropped"}};

// A home of its own for each test, where the client keeps the notices the site has not taken.
class PaymentNotice : public support::VeltaroTest {
protected:
    static std::string noticesPath() { return core::Sandbox::library() + "/" + PaymentNotices::kFile; }
    // The order numbers of the notices the home keeps.
    static Texts kept() {
        Texts tradeNos;
        if (const auto list = core::PropertyList::readFile(noticesPath()))
            for (const auto& item : list->items())
                tradeNos.push_back(PaymentClient::orderValue(item.text(), "out_trade_no"));
        return tradeNos;
    }
    // Library is a file: the home can keep nothing there, as on a full disk; then it can again.
    static void homeCannotKeep() {
        const std::string library = core::Sandbox::library();
        std::filesystem::remove_all(library);
        ASSERT_TRUE(core::writeFileAtomically(library, "in the way"));
    }
    static void homeCanKeepAgain() {
        const std::string library = core::Sandbox::library();
        ASSERT_TRUE(std::filesystem::remove(library));
        ASSERT_TRUE(std::filesystem::create_directories(library));
    }
    // The start after the run that paid the order tradeNo ended: it sends the notice the home kept, which
    // the site takes and pays the order with, and paying the order again charges nothing.
    void nextStartSendsTheKeptNotice(const std::string& tradeNo) {
        PaymentClient next;
        next.notices().resume();
        advance(PaymentNotices::kFirstPause);
        EXPECT_EQ(m_site.paid(), Texts{tradeNo});
        EXPECT_TRUE(kept().empty());
        EXPECT_EQ(payEach(next, {m_site.order(tradeNo)}), Texts{"4000"});
    }
    paymenttest::PaymentNoticeSink m_site;
};

} // namespace

// Whatever way the site does not take a notice, the payment is reported as the payment application
// answered it, and the notice is sent again a few seconds later; once taken it pays the order and is
// neither kept nor sent any more.
TEST_F(PaymentNotice, ANoticeTheSiteDidNotTakeIsSentAgainUntilItIsTaken) {
    PaymentClient client;
    Texts paid;
    for (const auto& [refusal, name] : kRefusals) {
        const std::string tradeNo = name;
        const auto before = m_site.notices().size();
        m_site.answerNext({refusal});
        EXPECT_EQ(payEach(client, {m_site.order(tradeNo)}), Texts{"9000"}) << name;
        EXPECT_EQ(m_site.notices().size(), before + 1) << name;
        EXPECT_EQ(kept(), Texts{tradeNo}) << name;
        advance(PaymentNotices::kFirstPause);
        EXPECT_EQ(m_site.notices().size(), before + 2) << name;
        paid.push_back(tradeNo);
        EXPECT_EQ(m_site.paid(), paid) << name;
        EXPECT_TRUE(client.notices().owed().empty()) << name;
        EXPECT_FALSE(core::pathStatus(noticesPath()).exists()) << name;
    }
    advance(2 * PaymentNotices::kLongestPause);
    EXPECT_EQ(m_site.notices().size(), 6u) << "a notice taken is not sent again";
    EXPECT_EQ(m_site.paid(), paid);
}

// A site that keeps refusing is asked again after pauses that double, up to once an hour, and is
// never given up on: its notice is taken whenever it takes it.
TEST_F(PaymentNotice, ThePauseBetweenSendsGrowsToAnHour) {
    m_site.answerAlways(Answer::Busy);
    PaymentClient client;
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
    // Sent at 0, then 2, 6 and 14 seconds.
    for (const auto& [seconds, sent] :
         std::vector<std::pair<double, std::size_t>>{{1.9, 1}, {0.1, 2}, {3.9, 2}, {0.1, 3}, {8, 4}}) {
        advance(seconds);
        EXPECT_EQ(m_site.notices().size(), sent) << "at " << clock().now();
    }
    advance(10 * PaymentNotices::kLongestPause);
    const std::size_t sent = m_site.notices().size();
    EXPECT_LT(sent, 30u) << "ten hours of refusals";
    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(m_site.notices().size(), sent + 1) << "once an hour";

    m_site.answerAlways(Answer::Take);
    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(m_site.paid(), Texts{"A"});
    EXPECT_TRUE(kept().empty());
}

// A notice not taken outlasts a relaunch: a reset stops sending it, the home keeps it, and the next
// launch's resume sends it after the first pause; then the order is paid, and a new payment of it is
// refused and sends no notice, so the site is paid once.
TEST_F(PaymentNotice, ANoticeNotTakenIsSentAgainAfterARelaunch) {
    m_site.answerAlways(Answer::Busy);
    PaymentClient client;
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
    client.reset();
    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(m_site.notices(), Texts{"A"}) << "nothing sent between the end and the relaunch";
    EXPECT_EQ(kept(), Texts{"A"});

    m_site.answerAlways(Answer::Take);
    client.notices().resume();
    client.notices().resume();
    core::RunLoop::main().settle();
    EXPECT_EQ(m_site.notices(), Texts{"A"}) << "sent after the first pause, not at once";
    advance(PaymentNotices::kFirstPause);
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"})) << "once, though resumed twice";
    EXPECT_EQ(m_site.paid(), Texts{"A"});
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"4000"});
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"}));

    PaymentClient relaunched;
    relaunched.notices().resume();
    EXPECT_EQ(payEach(relaunched, {m_site.order("A")}), Texts{"4000"});
    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"}));
}

// A record of notices that holds no list (bytes that are no property list, a folder in its place) is set
// aside and blocks nothing: the next notice is kept in a fresh one.
TEST_F(PaymentNotice, ARecordThatCannotBeReadBlocksNoNotice) {
    for (const bool folder : {false, true}) {
        const std::string tradeNo = folder ? "folder" : "bytes";
        std::filesystem::remove_all(noticesPath() + ".corrupt");
        if (folder)
            std::filesystem::create_directories(noticesPath() + "/inside");
        else
            ASSERT_TRUE(core::writeFileAtomically(noticesPath(), "\x01\x02 not a property list"));
        core::clearLog();
        m_site.answerNext({Answer::Busy});
        PaymentClient client;
        client.notices().resume();
        EXPECT_EQ(payEach(client, {m_site.order(tradeNo)}), Texts{"9000"}) << tradeNo;
        EXPECT_TRUE(core::logContains("payment: the payment notices owed cannot be read")) << tradeNo;
        EXPECT_TRUE(std::filesystem::exists(noticesPath() + ".corrupt")) << tradeNo;
        EXPECT_EQ(kept(), Texts{tradeNo});
        advance(PaymentNotices::kFirstPause);
        EXPECT_EQ(m_site.paid().back(), tradeNo);
        EXPECT_TRUE(kept().empty());
    }
}

// A notice the home cannot keep (Library is a file: nothing can be written below it, as on a full
// disk) is sent once. Taken, the payment stands; refused by the site (it answered, and not "success"),
// it is undone with a failure code and never sent again, and the order stays payable: neither paid with
// nothing owed to the site, nor paid twice.
TEST_F(PaymentNotice, ANoticeTheHomeCannotKeepMustBeTakenAtOnce) {
    const std::string library = core::Sandbox::library();
    std::filesystem::remove_all(library);
    ASSERT_TRUE(core::writeFileAtomically(library, "in the way"));
    PaymentClient client;
    Texts paid;
    for (const auto& [refusal, name] : {std::pair{Answer::Busy, "503"}, std::pair{Answer::Fail, "fail"}}) {
        const std::string tradeNo = name;
        core::clearLog();
        m_site.answerNext({refusal});
        EXPECT_EQ(payEach(client, {m_site.order(tradeNo)}), Texts{PaymentClient::kUndone}) << name;
        EXPECT_TRUE(core::logContains("payment: order " + tradeNo + " is not paid")) << name;
        const auto sent = m_site.notices().size();
        advance(PaymentNotices::kLongestPause);
        EXPECT_EQ(m_site.notices().size(), sent) << name << ": an undone payment's notice is not sent again";
        EXPECT_EQ(payEach(client, {m_site.order(tradeNo)}), Texts{"9000"}) << name << ": payable again";
        paid.push_back(tradeNo);
        EXPECT_EQ(m_site.paid(), paid) << name;
        EXPECT_EQ(payEach(client, {m_site.order(tradeNo)}), Texts{"4000"}) << name;
    }
    EXPECT_TRUE(client.notices().owed().empty());
}

// The notice is kept before the order is remembered as paid, and an order whose notice is owed is paid:
// when only the first write is made (the second fails, as when the run is killed between them, or the
// disk fills), a restart neither pays the order again nor loses its notice: paying it again charges
// nothing and sends the owed notice at once. When the first fails, the order is not remembered as paid
// either.
TEST_F(PaymentNotice, TheNoticeIsKeptBeforeTheOrderIsRememberedAsPaid) {
    struct Case {
        const char* unwritable;
        const char* code;  // of the payment while the site is busy
        const char* again; // of paying the order again after a restart, the site taking notices
    };
    const Case cases[] = {{PaymentClient::kPaidOrdersFile, "9000", "9000"},
                          {PaymentNotices::kFile, PaymentClient::kUndone, "9000"}};
    Texts paid;
    for (const auto& c : cases) {
        const std::string tradeNo = c.unwritable;
        const std::string path = core::Sandbox::library() + "/" + c.unwritable;
        ASSERT_TRUE(
            core::PropertyList::writeFile(path, core::Value::array(), core::PropertyList::Format::Binary));
        support::UnwritableFile unwritable(path);
        if (!unwritable.isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";
        m_site.answerAlways(Answer::Busy);
        {
            PaymentClient client;
            EXPECT_EQ(payEach(client, {m_site.order(tradeNo)}), Texts{c.code}) << c.unwritable;
        }
        unwritable.release();
        m_site.answerAlways(Answer::Take);
        PaymentClient restarted;
        restarted.notices().resume();
        EXPECT_EQ(payEach(restarted, {m_site.order(tradeNo)}), Texts{c.again}) << c.unwritable;
        advance(PaymentNotices::kFirstPause);
        paid.push_back(tradeNo);
        EXPECT_EQ(m_site.paid(), paid) << c.unwritable;
        EXPECT_TRUE(kept().empty()) << c.unwritable;
        // Once the site took the notice, the order is paid for good: neither this run nor the next pays
        // it a second time, though the paid mark of the first payment was lost.
        EXPECT_EQ(payEach(restarted, {m_site.order(tradeNo)}), Texts{"4000"}) << c.unwritable << ", this run";
        PaymentClient later;
        EXPECT_EQ(payEach(later, {m_site.order(tradeNo)}), Texts{"4000"}) << c.unwritable << ", the next run";
    }
}

// The site takes a notice while the home cannot remember its order as paid (the paid orders' file cannot
// be written, as on a full disk): the notice stays kept, so the order still counts as paid (paying it
// again sends the notice once more, which pays nothing twice) and the next run sends the notice again;
// taken then, and the order remembered, it is forgotten. Neither run pays the order a second time.
TEST_F(PaymentNotice, ANoticeTakenIsForgottenOnlyOnceItsOrderIsRememberedAsPaid) {
    const std::string path = core::Sandbox::library() + "/" + PaymentClient::kPaidOrdersFile;
    ASSERT_TRUE(
        core::PropertyList::writeFile(path, core::Value::array(), core::PropertyList::Format::Binary));
    support::UnwritableFile unwritable(path);
    if (!unwritable.isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";
    m_site.answerNext({Answer::Busy});
    {
        PaymentClient client;
        EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
        advance(PaymentNotices::kFirstPause);
        EXPECT_EQ(m_site.paid(), Texts{"A"});
        EXPECT_EQ(kept(), Texts{"A"});
        EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
        EXPECT_EQ(kept(), Texts{"A"});
    }
    unwritable.release();
    PaymentClient restarted;
    restarted.notices().resume();
    EXPECT_EQ(payEach(restarted, {m_site.order("A")}), Texts{"9000"});
    EXPECT_TRUE(kept().empty());
    advance(PaymentNotices::kFirstPause);
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A", "A", "A"})) << "nothing more once taken";
    PaymentClient later;
    EXPECT_EQ(payEach(later, {m_site.order("A")}), Texts{"4000"});
    EXPECT_EQ(m_site.paid(), Texts{"A"});
}

// A kept notice names the site's address of the run that paid. Routed, a later run sends it to where the
// home's own stand-in server listens now when it names an address that server had, and nowhere when it
// names neither that nor this run's site: what holds an old address is never sent a notice. The text
// sent is the text signed, its old address and all; a new payment's notice goes to this run's site.
TEST_F(PaymentNotice, AKeptNoticeGoesToTheHomesOwnServerWhereverItListensNow) {
    m_site.answerAlways(Answer::Busy);
    {
        PaymentClient client;
        EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
    }
    const std::string old = m_site.address();
    const std::string paidText = m_site.texts().at(0);
    paymenttest::PaymentNoticeSink now;
    struct Case {
        const char* what;
        PaymentNotices::Route route;
        const char* logged; // nothing when the notice is sent
    };
    const Case cases[] = {
        {"the home's server not running (other web services)",
         {.site = "http://school.example/", .standIn = "", .standInAddresses = {old}},
         "which does not run now"},
        {"an address the home's server never had",
         {.site = now.address(), .standIn = now.address(), .standInAddresses = {now.address()}},
         "neither this run's site nor this home's stand-in server"},
        {"an address the home's server had",
         {.site = now.address(), .standIn = now.address(), .standInAddresses = {old, now.address()}},
         nullptr},
    };
    for (const auto& c : cases) {
        core::clearLog();
        PaymentClient client;
        client.notices().setRoute(c.route);
        client.notices().resume();
        advance(PaymentNotices::kLongestPause);
        EXPECT_EQ(m_site.notices().size(), 1u) << c.what << ": the old address is sent nothing";
        if (c.logged) {
            EXPECT_TRUE(core::logContains(c.logged)) << c.what;
            EXPECT_TRUE(now.texts().empty()) << c.what;
            EXPECT_EQ(kept(), Texts{"A"}) << c.what;
            continue;
        }
        EXPECT_EQ(now.texts(), Texts{paidText}) << c.what;
        EXPECT_TRUE(kept().empty()) << c.what;
        EXPECT_EQ(payEach(client, {now.order("B")}), Texts{"9000"});
        EXPECT_EQ(now.paid(), (Texts{"A", "B"}));
    }
}

// A notice the home cannot keep is on its way to the site: the order is neither remembered as paid nor
// owed yet. A second payment of the same order meanwhile (the student back at the order and paying
// again) charges nothing and ends as being confirmed: the site is sent one notice and the provider pays
// once.
TEST_F(PaymentNotice, AnOrderWhoseUnkeptNoticeIsOnItsWayIsNotPaidAgain) {
    const std::string library = core::Sandbox::library();
    std::filesystem::remove_all(library);
    ASSERT_TRUE(core::writeFileAtomically(library, "in the way"));
    PaymentClient client;
    Texts codes;
    const auto note = [&codes](const core::Value& result) { codes.push_back(result["resultStatus"].text()); };
    client.pay(m_site.order("A"), "alisdkdemo", note);
    client.pay(m_site.order("A"), "alisdkdemo", note);
    core::RunLoop::main().settle();
    EXPECT_EQ(m_site.notices(), Texts{"A"});
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (Texts{PaymentClient::kPending, "9000"}));
}

// A notice the home cannot keep whose send has no known outcome is no refusal: the site may have taken
// it. When the connection ends after the notice went out, or the answer comes after the provider stopped
// waiting (kTimeout of the loop's clock), the payment is never undone: it ends as being confirmed, the
// notice is sent again from memory until the site takes it, and the order counts as paid meanwhile:
// paying it again sends the notice at once. The site pays the order once. Only a site that cannot be
// reached at all (the notice never left) refuses it for sure, and then the payment is undone.
TEST_F(PaymentNotice, ANoticeTheHomeCannotKeepWithNoAnswerIsNeverUndone) {
    const std::string library = core::Sandbox::library();
    std::filesystem::remove_all(library);
    ASSERT_TRUE(core::writeFileAtomically(library, "in the way"));
    auto& loop = core::RunLoop::main();
    PaymentClient client;
    Texts codes;
    const auto note = [&codes](const core::Value& result) { codes.push_back(result["resultStatus"].text()); };

    // The connection dropped; paying again sends the notice now, which the site takes.
    m_site.answerNext({Answer::Drop});
    EXPECT_EQ(payEach(client, {m_site.order("dropped")}), Texts{PaymentClient::kPending});
    EXPECT_TRUE(m_site.paid().empty());
    EXPECT_EQ(payEach(client, {m_site.order("dropped")}), Texts{"9000"});
    EXPECT_EQ(m_site.paid(), Texts{"dropped"});

    // The answer held past the time-out; the site takes the notice when it answers, and again, paying
    // nothing more, when it is sent again after the first pause.
    m_site.answerNext({Answer::Hold});
    client.pay(m_site.order("late"), "alisdkdemo", note);
    ASSERT_TRUE(loop.runUntil([&] { return m_site.held() == 1; }, 5));
    clock().set(clock().now() + PaymentNotices::kTimeout);
    ASSERT_TRUE(loop.runUntil([&] { return !codes.empty(); }, 5));
    EXPECT_EQ(codes, Texts{PaymentClient::kPending});
    m_site.release();
    ASSERT_TRUE(loop.runUntil([&] { return m_site.paid().size() == 2; }, 5));
    loop.settle();
    EXPECT_TRUE(core::logContains("was answered after its time-out (taken)"));
    advance(PaymentNotices::kFirstPause);
    EXPECT_EQ(m_site.notices(), (Texts{"dropped", "dropped", "late", "late"}));
    EXPECT_TRUE(client.notices().owed().empty());

    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(payEach(client, {m_site.order("dropped"), m_site.order("late")}), (Texts{"4000", "4000"}));
    EXPECT_EQ(m_site.notices().size(), 4u);
    EXPECT_EQ(m_site.paid(), (Texts{"dropped", "late"}));

    std::string nowhere;
    {
        paymenttest::PaymentNoticeSink gone;
        nowhere = gone.order("unreachable");
    }
    EXPECT_EQ(payEach(client, {nowhere}), Texts{PaymentClient::kUndone});
}

// Paying again an order whose notice the home keeps owed charges nothing: the notice is sent at once,
// whatever pause it was waiting out, and the payment ends paid as the first did, whether the site takes
// it then or not; once taken, the order is refused as paid.
TEST_F(PaymentNotice, PayingAnOrderWhoseNoticeIsOwedSendsTheNoticeNow) {
    m_site.answerAlways(Answer::Busy);
    PaymentClient client;
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"})) << "sent at once";
    EXPECT_EQ(kept(), Texts{"A"});
    m_site.answerAlways(Answer::Take);
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
    EXPECT_EQ(m_site.paid(), Texts{"A"});
    EXPECT_TRUE(kept().empty());
    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"4000"});
    EXPECT_EQ(m_site.notices().size(), 3u);
}

// A read error is not damage. The notices owed or the orders paid that cannot be read at a start are
// kept as they are, never set aside or written over, and an order whose paid state cannot be read is
// refused, not paid twice. The notices are read again after a pause: the one owed goes in that same run,
// not at some later start.
TEST_F(PaymentNotice, NoticesOrPaidOrdersThatCannotBeReadAreKeptAsTheyAre) {
    m_site.answerNext({Answer::Busy});
    {
        PaymentClient client;
        EXPECT_EQ(payEach(client, {m_site.order("A"), m_site.order("B")}), (Texts{"9000", "9000"}));
    }
    const std::string paidOrders = core::Sandbox::library() + "/" + PaymentClient::kPaidOrdersFile;
    const auto noticesBefore = core::readWholeFile(noticesPath());
    const auto paidBefore = core::readWholeFile(paidOrders);
    ASSERT_TRUE(noticesBefore && paidBefore);

    PaymentClient restarted;
    core::failReadsForTesting(PaymentNotices::kFile, EIO, 1);
    restarted.notices().resume();
    core::failReadsForTesting(PaymentClient::kPaidOrdersFile, EIO, 1);
    EXPECT_EQ(payEach(restarted, {m_site.order("B")}), Texts{"4000"}) << "its paid state unread";
    EXPECT_EQ(m_site.notices(), (Texts{"A", "B"}));
    EXPECT_EQ(core::readWholeFile(noticesPath()), noticesBefore);
    EXPECT_EQ(core::readWholeFile(paidOrders), paidBefore);
    EXPECT_FALSE(core::pathStatus(noticesPath() + ".corrupt").exists());
    EXPECT_FALSE(core::pathStatus(paidOrders + ".corrupt").exists());

    advance(2 * PaymentNotices::kFirstPause);
    EXPECT_EQ(m_site.paid(), (Texts{"B", "A"})) << "sent in the run whose first read failed";
    EXPECT_TRUE(kept().empty());
    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(m_site.notices(), (Texts{"A", "B", "A"}));

    PaymentClient later;
    later.notices().resume();
    advance(PaymentNotices::kFirstPause);
    EXPECT_EQ(payEach(later, {m_site.order("A"), m_site.order("B")}), (Texts{"4000", "4000"}));
}

// A notice owed from memory (the home could not keep it and its send had no answer, so the payment
// stands) when the run ends is kept in the home if the home can keep it by then: the next start sends
// it, and the order is not paid a second time.
TEST_F(PaymentNotice, ANoticeOwedFromMemoryIsKeptInTheHomeWhenTheRunEnds) {
    homeCannotKeep();
    m_site.answerNext({Answer::Drop});
    {
        PaymentClient client;
        EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{PaymentClient::kPending});
        homeCanKeepAgain();
        client.reset();
    }
    EXPECT_EQ(kept(), Texts{"A"});
    nextStartSendsTheKeptNotice("A");
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"}));
}

// A notice owed from memory is kept in the home within seconds of the home being able to keep it, however
// long the pause before its next send has grown: a run killed then (it never reaches its end) leaves the
// notice to the next start, which sends it, and the order is not paid a second time.
TEST_F(PaymentNotice, ANoticeOwedFromMemoryIsKeptSoonAfterTheHomeCanKeepIt) {
    homeCannotKeep();
    m_site.answerAlways(Answer::Drop);
    {
        PaymentClient killed;
        EXPECT_EQ(payEach(killed, {m_site.order("A")}), Texts{PaymentClient::kPending});
        // Sent again 2, 6, 14 and 30 s after paying; the next send waits 32 s more.
        advance(31);
        homeCanKeepAgain();
        advance(PaymentNotices::kKeepPause);
        EXPECT_EQ(kept(), Texts{"A"});
        EXPECT_EQ(m_site.notices().size(), 5u);
    }
    m_site.answerAlways(Answer::Take);
    nextStartSendsTheKeptNotice("A");
    EXPECT_EQ(m_site.notices().size(), 6u);
}

// The run ends (the student quits) while the one send of a notice the home could not keep is on its way:
// whether the site has it is unknown, so it is kept in the home if the home can keep it by then. The next
// start sends it, and the order is not paid a second time.
TEST_F(PaymentNotice, ANoticeOnItsOneSendWhenTheRunEndsIsKeptInTheHome) {
    homeCannotKeep();
    auto& loop = core::RunLoop::main();
    m_site.answerNext({Answer::Hold});
    {
        PaymentClient quit;
        Texts codes;
        quit.pay(m_site.order("A"), "alisdkdemo",
                 [&codes](const core::Value& result) { codes.push_back(result["resultStatus"].text()); });
        ASSERT_TRUE(loop.runUntil([&] { return m_site.held() == 1; }, 5));
        homeCanKeepAgain();
        quit.reset();
        EXPECT_EQ(kept(), Texts{"A"});
        // The site takes the first send late, after the run that made it ended.
        m_site.release();
        loop.settle();
        EXPECT_TRUE(codes.empty()) << "the run that paid has ended";
    }
    nextStartSendsTheKeptNotice("A");
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"}));
}

// A relay in front of the site that stopped waiting for it (504) answers for a site that may have taken
// the notice: no refusal. A notice the home cannot keep is then owed from memory, and its payment is not
// undone while the school holds the order paid.
TEST_F(PaymentNotice, ARelayThatHadNoAnswerFromTheSiteIsNoRefusal) {
    const std::string library = core::Sandbox::library();
    std::filesystem::remove_all(library);
    ASSERT_TRUE(core::writeFileAtomically(library, "in the way"));
    PaymentClient client;
    m_site.answerNext({Answer::Relay});
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{PaymentClient::kPending});
    EXPECT_EQ(m_site.paid(), Texts{"A"}) << "the site behind the relay took it";
    advance(PaymentNotices::kFirstPause);
    EXPECT_TRUE(client.notices().owed().empty()) << "sent again, and taken";
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"4000"});
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"}));
}
