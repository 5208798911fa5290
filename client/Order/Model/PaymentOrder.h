#pragma once

#include "client/App/AppConfig.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

// The order text handed to the payment client: twelve key="value" pairs in a fixed order joined with
// "&", a pair without a value left out, values written as they are (nothing inside them escaped).
struct PaymentOrder {
    std::optional<std::string> outTradeNo; // the order number
    std::optional<std::string> subject;    // the order's description
    std::string totalFee;                  // two decimals, see feeText

    // The order confirmed by the server (the first row of the confirmation reply). Nothing when the row
    // names no order number or its amount is no number: such an order cannot be paid.
    static std::optional<PaymentOrder> fromConfirmation(const core::Value& row);

    // An amount as the payment provider takes it: exactly two decimals, by decimal arithmetic (padded,
    // rounded half up beyond the second decimal), so any amount is charged to the cent. Blanks around
    // it are allowed; nothing when the text is not a plain non-negative decimal number.
    static std::optional<std::string> feeText(std::string_view amount);

    // The unsigned text.
    std::string text(const AppConfig::Merchant& merchant) const;
    // The text the payment client is given: the unsigned text with its escaped signature and type.
    static std::string signedText(const std::string& text, const std::string& escapedSignature);
};
