#pragma once

#include "client/App/AppConfig.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

// The order text handed to the payment client: twelve key="value" pairs in a fixed order joined with
// "&", a pair without a value left out. Values are written as they are (Chinese stays Chinese, nothing
// is percent-escaped), except that the description cannot carry the two characters the text's grammar
// gives meaning: a '"' would end its value and an '&' begin a pair of its own, so that a product named
// `x"&total_fee="0.01` or `"&notify_url="...` would rewrite the order the provider is asked to pay.
struct PaymentOrder {
    std::optional<std::string> outTradeNo; // the order number
    std::optional<std::string> subject;    // the order's description
    std::string totalFee;                  // two decimals, see feeText

    // The order confirmed by the server (the first row of the confirmation reply). Nothing when the row
    // names no order number, or one holding '"' or '&' (the provider's notice must name the server's
    // order as it is), or its amount is no number: such an order cannot be paid.
    static std::optional<PaymentOrder> fromConfirmation(const core::Value& row);

    // An amount as the payment provider takes it: exactly two decimals, by decimal arithmetic (padded,
    // rounded half up beyond the second decimal), so any amount is charged to the cent. Blanks around
    // it are allowed; nothing when the text is not a plain non-negative decimal number.
    static std::optional<std::string> feeText(std::string_view amount);

    // A free text as a value of the order text: each '"' and '&' becomes its full-width form ("＂",
    // "＆"), which reads the same to a person and means nothing to the text's grammar. The description
    // is the server's product name, which the student cannot change: dropping the characters or
    // refusing the order would leave a book that can never be paid.
    static std::string plainValue(std::string_view text);

    // The unsigned text.
    std::string text(const AppConfig::Merchant& merchant) const;
    // The text the payment client is given: the unsigned text with its escaped signature and type.
    static std::string signedText(const std::string& text, const std::string& escapedSignature);
};
