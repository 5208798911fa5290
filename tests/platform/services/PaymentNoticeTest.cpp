#include "platform/services/PaymentClient.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"
#include "tests/platform/services/PaymentNoticeSink.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using services::PaymentClient;
using services::PaymentNotices;
using Answer = paymenttest::PaymentNoticeSink::Answer;
using paymenttest::payEach;
using Texts = std::vector<std::string>;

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
    paymenttest::PaymentNoticeSink m_site;
};

} // namespace

// Whatever way the site does not take a notice, the payment is reported as the payment application
// answered it, and the notice is sent again a few seconds later; once taken it pays the order and is
// neither kept nor sent any more.
TEST_F(PaymentNotice, ANoticeTheSiteDidNotTakeIsSentAgainUntilItIsTaken) {
    const std::pair<Answer, const char*> refusals[] = {
        {Answer::Busy, "503"}, {Answer::Fail, "fail"}, {Answer::Drop, "dropped"}};
    PaymentClient client;
    Texts paid;
    for (const auto& [refusal, name] : refusals) {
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
        EXPECT_FALSE(core::fileExists(noticesPath())) << name;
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
// launch's resume sends it after the first pause. Meanwhile a new payment of the order is refused
// and sends no notice, so the site is paid once.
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
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"4000"});
    EXPECT_EQ(m_site.notices(), Texts{"A"}) << "sent after the first pause, not at once";
    advance(PaymentNotices::kFirstPause);
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"})) << "once, though resumed twice";
    EXPECT_EQ(m_site.paid(), Texts{"A"});
    EXPECT_TRUE(kept().empty());

    PaymentClient relaunched;
    relaunched.notices().resume();
    EXPECT_EQ(payEach(relaunched, {m_site.order("A")}), Texts{"4000"});
    advance(PaymentNotices::kLongestPause);
    EXPECT_EQ(m_site.notices(), (Texts{"A", "A"}));
}

// A record of notices that cannot be read is set aside and blocks nothing: the next notice is kept in a
// fresh one. One that cannot be written still has the notice sent again while the client runs.
TEST_F(PaymentNotice, ARecordThatCannotBeReadOrWrittenBlocksNoNotice) {
    m_site.answerNext({Answer::Busy});
    ASSERT_TRUE(core::writeFileAtomically(noticesPath(), "\x01\x02 not a property list"));
    PaymentClient client;
    client.notices().resume();
    EXPECT_EQ(payEach(client, {m_site.order("A")}), Texts{"9000"});
    EXPECT_TRUE(core::logContains("payment: the payment notices owed cannot be read"));
    EXPECT_TRUE(core::fileExists(noticesPath() + ".corrupt"));
    EXPECT_EQ(kept(), Texts{"A"});
    advance(PaymentNotices::kFirstPause);
    EXPECT_EQ(m_site.paid(), Texts{"A"});

    // Library is a file: nothing can be written below it.
    const std::string library = core::Sandbox::library();
    std::filesystem::remove_all(library);
    ASSERT_TRUE(core::writeFileAtomically(library, "in the way"));
    m_site.answerNext({Answer::Busy});
    EXPECT_EQ(payEach(client, {m_site.order("B")}), Texts{"9000"});
    EXPECT_TRUE(core::logContains("payment: the notice of order B could not be kept"));
    advance(PaymentNotices::kFirstPause);
    EXPECT_EQ(m_site.paid(), (Texts{"A", "B"}));
}
