#pragma once

#include "platform/core/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace services {

// The payment client, as far as the application core uses it: the result URL that the payment
// application hands back is read into a result dictionary (the URL's query pairs, unescaped) and
// given to the caller's standby callback.
class PaymentClient {
public:
    using ResultCallback = std::function<void(const core::Value& result)>;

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
    void reset() { m_handedUrls.clear(); }

    // The query pairs of a URL as an object of texts; an empty object when it has none.
    static core::Value resultOfUrl(const std::string& url);

private:
    void process(UrlKind kind, const std::string& url, const ResultCallback& standby);

    std::vector<HandedUrl> m_handedUrls;
};

} // namespace services
