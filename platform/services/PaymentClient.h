#pragma once

#include "platform/core/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

// The payment client: pay hands an order text over and its handler later receives the result
// dictionary (`resultStatus` and the rest). The result URL that the payment application hands back is
// read into such a dictionary (the URL's query pairs, unescaped) and reaches the handler of the
// payment still waiting for it, else the caller's standby callback.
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
    // replaces one still waiting.
    void pay(const std::string& order, const std::string& scheme, ResultCallback handler);
    // Every payment made, in order.
    const std::vector<Payment>& payments() const { return m_payments; }
    bool isPaymentWaiting() const { return m_waiting && !m_waiting->done; }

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
    // Forgets the URLs and payments and goes back to the default result.
    void reset();

    // The query pairs of a URL as an object of texts; an empty object when it has none.
    static core::Value resultOfUrl(const std::string& url);

private:
    void process(UrlKind kind, const std::string& url, const ResultCallback& standby);

    std::vector<HandedUrl> m_handedUrls;
    std::vector<Payment> m_payments;
    ResultHook m_resultHook;
    // The payment waiting for its result, shared with the delivery posted for it: whichever comes
    // first, the delivery or a result URL, ends it.
    struct Waiting {
        ResultCallback handler;
        bool done = false;
        void end(const core::Value& result);
    };
    std::shared_ptr<Waiting> m_waiting;
};

} // namespace services
