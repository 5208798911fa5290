#pragma once

#include "Database.h"

#include <string>

namespace server {

// The payment provider's report of a paid order, posted to the web site's root as the signed order
// text. It is believed only when the merchant's public key verifies its signature (SHA-1, PKCS #1
// v1.5) and it names our partner, the "RSA" type, a known order and that order's amount to the cent;
// then the order is paid. A text that is not key="value" pairs joined by "&", or that names a key twice,
// is refused before anything is read from it.
struct PaymentNotice {
    static constexpr const char* kPartner = "4417305928460153";

    struct Outcome {
        bool accepted = false;
        std::string reason; // why it was refused
    };
    static Outcome receive(const std::string& body, const std::string& publicKeyPem, Database& db,
                           double now);
};

} // namespace server
