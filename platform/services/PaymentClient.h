#pragma once

#include "platform/core/Value.h"
#include "platform/services/PaymentNotices.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace services {

// The payment client: pay hands an order text over and its handler later receives the result
// dictionary (`resultStatus` and the rest). The result URL that the payment application hands back is
// read into such a dictionary (the URL's query pairs, unescaped) and reaches the handler of the
// payment still waiting for it, else the caller's standby callback. Only a URL of the payment's own
// return (its callback scheme and the host "safepay") is a result: any other changes nothing.
//
// Before it reports a success ("9000") it does what the payment provider does for a paid order: it
// keeps the notice of the payment (the order text) in the home, posts it to the order's `notify_url`,
// off the main loop, and waits for the answer. The success is reported whatever the answer: the order is
// paid, and a notice the site did not take is sent again until it does (PaymentNotices); whoever
// launches the application picks up the notices an earlier run kept (notices().resume()). A notice the
// home cannot keep (a full disk) must be taken at once. If the site refuses it (it answers, and not
// "success", or cannot be reached), the payment is undone and ends with kUndone, so that the site is
// never owed a payment nobody will tell it of. If nothing is known (no answer in time, the connection
// lost, a relay's 502 or 504 in the site's place), the site may have taken it: the payment is never undone
// then. It ends with kPending, and the notice is sent again from memory until the site takes it, for the rest
// of the run, and kept in the home as soon as the home can keep it; the order counts as paid meanwhile.
//
// Like the provider, it reads the order text before anything else: a text that is not key="value"
// pairs joined by "&", or that names a key twice (a product's name that smuggled in a second
// `total_fee` or `notify_url`), ends with kMalformed, and nobody is told of it.
//
// Like the provider, it pays an order once. A payment of an order whose notice is still owed charges
// nothing: the owed notice is sent now, and the payment ends as the first one did (a kept notice:
// kSuccess once the site answered; one owed from memory: kSuccess once taken, else kPending); one whose
// notice the home could not keep and that is still on its way ends with kPending, charging nothing. A
// payment of an `out_trade_no` it has otherwise reported paid ends with kRefused, whatever the result hook
// says, and nobody is told of it; so does one whose paid state cannot be read now. The orders it has paid are
// kept in the application's home (kPaidOrdersFile in Library), so a restart of the application over the
// same home does not make a paid order payable again.
class PaymentClient {
public:
    using ResultCallback = std::function<void(const core::Value& result)>;
    // How a payment ends: its result dictionary, or nothing to keep it waiting for a result URL.
    using ResultHook = std::function<std::optional<core::Value>(const std::string& order)>;

    struct Payment {
        std::string order;
        std::string scheme;
    };

    PaymentClient();

    // Pays: records the order text and the callback scheme, then delivers the hook's result to handler
    // later on the main loop, or keeps the payment waiting when the hook holds it. A newer payment
    // replaces one still waiting for its result; one paid, whose notice is on its way, ends as it would
    // have.
    void pay(const std::string& order, const std::string& scheme, ResultCallback handler);
    // Every payment made, in order.
    const std::vector<Payment>& payments() const { return m_payments; }
    bool isPaymentWaiting() const { return m_waiting && !m_waiting->done && !m_waiting->completing; }

    // The result every payment gets; the default completes each one with "9000".
    void setResultHook(ResultHook hook);
    static ResultHook resultCode(std::string code);
    static ResultHook holdResult();

    enum class UrlKind { PaymentResult, AuthResult };
    struct HandedUrl {
        UrlKind kind;
        std::string url;
    };

    static PaymentClient& shared();

    void processOrderWithPaymentResult(const std::string& url, ResultCallback standby);
    void processAuthResult(const std::string& url, ResultCallback standby);

    // Every URL handed over, in order.
    const std::vector<HandedUrl>& handedUrls() const { return m_handedUrls; }
    // Forgets the URLs, the payments, the orders paid and the notices owed in memory, and goes back to
    // the default result (a notice owed from memory, or still on its way, is kept in the home first, if it
    // can keep it now). The orders kept in the home stay paid and their notices owed, as they do across a
    // restart.
    void reset();

    // The notices of paid orders the site has not taken yet.
    PaymentNotices& notices() { return m_notices; }

    // The query pairs of a URL as an object of texts; an empty object when it has none.
    static core::Value resultOfUrl(const std::string& url);

    // The result code of a completed payment.
    static constexpr const char* kSuccess = "9000";
    // The result code of a payment the provider refused: its order was paid already.
    static constexpr const char* kRefused = "4000";
    // The result code of a payment whose order text the provider could not read as one order.
    static constexpr const char* kMalformed = "4001";
    // The result code of a payment the provider undid: the site refused its notice, and the home could
    // not keep the notice to send it again.
    static constexpr const char* kUndone = "6002";
    // The result code of a payment whose outcome the provider is still confirming: the site may have
    // taken its notice, which the home could not keep, and it is sent again until the site takes it.
    static constexpr const char* kPending = "8000";
    // The orders paid, a binary property list (an array of `out_trade_no` texts) in the home's Library.
    static constexpr const char* kPaidOrdersFile = "PaymentPaidOrders.plist";
    // The value of `key="value"` in an order text; empty when it has none.
    static std::string orderValue(const std::string& order, const std::string& key);

private:
    struct Waiting;
    void process(UrlKind kind, const std::string& url, const ResultCallback& standby);
    // Whether url is the result of this client's payments: the return scheme of the payment waiting (or
    // of the last one) and the host "safepay".
    bool isOwnResult(const std::string& url) const;
    // Ends a payment that is never shown with code, later on the main loop.
    static void refuse(ResultCallback handler, const char* code);
    // Whether the order may have been paid: remembered paid, or its paid state unreadable now.
    bool mayBePaid(const std::string& tradeNo) const;
    // Sends the notice still owed of an order paid again now, and ends that payment with its outcome.
    void payOwed(const PaymentNotices::OwedNotice& owed, ResultCallback handler);
    // False when the home could not keep it.
    bool rememberPaid(const std::string& tradeNo);
    // Ends the payment with result later on the main loop, after the provider's notice for a success.
    void complete(const std::shared_ptr<Waiting>& waiting, core::Value result);

    std::vector<HandedUrl> m_handedUrls;
    std::vector<Payment> m_payments;
    // The `out_trade_no` of every order reported paid since the last reset, also those the home's file
    // could not keep.
    std::set<std::string> m_paidOrders;
    // Orders whose notice, which the home could not keep, is on its way: paid unless the site refuses it.
    std::set<std::string> m_noticeOnItsWay;
    ResultHook m_resultHook;
    PaymentNotices m_notices;
    // The payment waiting for its result, shared with the delivery posted for it: whichever comes
    // first, the delivery or a result URL, ends it.
    struct Waiting {
        ResultCallback handler;
        std::string order;
        std::string scheme;
        bool done = false;
        // Paid, and ending once the site has answered its notice.
        bool completing = false;
        void end(const core::Value& result);
    };
    std::shared_ptr<Waiting> m_waiting;
};

} // namespace services
