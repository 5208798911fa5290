#include "client/Order/Model/PaymentOrder.h"

#include "client/App/Basics/ReplyText.h"
#include "platform/core/Log.h"

#include <utility>
#include <vector>

namespace {

// What ends a value ('"') or a pair ('&') of the order text.
constexpr const char* kMeaningful = "\"&";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

std::optional<std::string> PaymentOrder::feeText(std::string_view amount) {
    amount = trimmed(amount);
    auto point = amount.find('.');
    std::string whole(amount.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view() : amount.substr(point + 1));
    if (whole.empty() && fraction.empty()) return std::nullopt;
    for (char c : whole + fraction)
        if (!isDigit(c)) return std::nullopt;

    // Digits as cents: whole part, the first two decimals, then one more rounds half up.
    std::string cents = whole + (fraction + "00").substr(0, 2);
    bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    if (roundUp) {
        std::size_t i = cents.size();
        while (i > 0 && cents[i - 1] == '9')
            cents[--i] = '0';
        if (i == 0)
            cents.insert(cents.begin(), '1');
        else
            ++cents[i - 1];
    }
    auto firstNonZero = cents.find_first_not_of('0');
    cents = firstNonZero == std::string::npos ? "0" : cents.substr(firstNonZero);
    if (cents.size() < 3) cents.insert(0, 3 - cents.size(), '0');
    return cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
}

std::optional<PaymentOrder> PaymentOrder::fromConfirmation(const core::Value& row) {
    if (!row.isObject()) return std::nullopt;
    const core::Value& number = row["OrderNum"];
    if (!(number.isString() || number.isNumber()) || number.text().empty()) return std::nullopt;
    if (number.text().find_first_of(kMeaningful) != std::string::npos) {
        core::log("payment: the order number " + number.text() + " cannot be put into an order text");
        return std::nullopt;
    }
    auto fee = feeText(scalarText(row["OrderRealMoney"]));
    if (!fee) return std::nullopt;
    return PaymentOrder{.outTradeNo = number.text(),
                        .subject = fieldText(row["OrderDescription"]),
                        .totalFee = std::move(*fee)};
}

std::string PaymentOrder::plainValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"')
            out += "＂";
        else if (c == '&')
            out += "＆";
        else
            out += c;
    }
    return out;
}

std::string PaymentOrder::text(const AppConfig::Merchant& merchant) const {
    const std::vector<std::pair<const char*, std::optional<std::string>>> pairs = {
        {"partner", merchant.partner},
        {"seller_id", merchant.seller},
        {"out_trade_no", outTradeNo},
        {"subject", subject ? std::optional(plainValue(*subject)) : std::nullopt},
        {"body", "无"},
        {"total_fee", totalFee},
        {"notify_url", merchant.notifyAddress},
        {"service", "mobile.securitypay.pay"},
        {"payment_type", "1"},
        {"_input_charset", "utf-8"},
        {"it_b_pay", "30m"},
        {"show_url", merchant.showAddress},
    };
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!value) continue;
        if (!out.empty()) out += '&';
        out += key;
        out += "=\"";
        out += *value;
        out += '"';
    }
    return out;
}

std::string PaymentOrder::signedText(const std::string& text, const std::string& escapedSignature) {
    return text + "&sign=\"" + escapedSignature + "\"&sign_type=\"RSA\"";
}
