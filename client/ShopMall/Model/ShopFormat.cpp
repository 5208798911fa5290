/*
 * Turns the server's values into display texts and reads money in whole cents, so that sums carry
 * no floating-point error. Nothing is stored between calls. cents and total are counterparts: the
 * first parses one amount to an integer that can be added up, the second writes such a sum as a
 * price.
 */
#include "client/ShopMall/Model/ShopFormat.h"

#include "client/App/Basics/AboutHTMLString.h"
#include "platform/core/TextUtil.h"

#include <cctype>
#include <cstdio>

std::string ShopFormat::bookPrice(const core::Value& price) {
    const std::string text = price.text();
    if (text.find('.') != std::string::npos) return "￥" + text;
    return "￥" + text + ".00";
}

std::string ShopFormat::amount(const core::Value& money) {
    return "￥" + money.text();
}

long long ShopFormat::cents(const core::Value& money) {
    const std::string text = money.text();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // Either sign is stepped over, but only a minus makes the result negative.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    long long whole = 0;
    // Digits past the thirteenth are no amount a cart holds: they are ignored rather than overflow.
    constexpr long long kLimit = 1'000'000'000'000LL;
    // whole stays below 10^13, so whole * 100 below fits a long long. The surplus digits are still
    // walked past, so that a decimal point after them is found.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (whole < kLimit) whole = whole * 10 + (text[i] - '0');
    long long fraction = 0;
    int places = 0;
    // A third decimal is cut, not rounded: "1.999" gives 199.
    if (i < text.size() && text[i] == '.') {
        for (++i; places < 2 && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
             ++i, ++places)
            fraction = fraction * 10 + (text[i] - '0');
    }
    // Missing places are filled with zeros: "12.5" leaves fraction 5 after one place, which
    // becomes 50 and gives 1250.
    for (; places < 2; ++places)
        fraction *= 10;
    const long long value = whole * 100 + fraction;
    return negative ? -value : value;
}

std::string ShopFormat::total(long long cents) {
    const bool negative = cents < 0;
    // Negated as unsigned, because negating the smallest long long as a signed number would
    // overflow.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    char text[48];
    if (magnitude % 100 == 0)
        std::snprintf(text, sizeof text, "￥%s%llu", negative ? "-" : "", magnitude / 100);
    else
        std::snprintf(text, sizeof text, "￥%s%llu.%02llu", negative ? "-" : "", magnitude / 100,
                      magnitude % 100);
    return text;
}

// "&amp;" goes last, so "&amp;nbsp;" ends as the literal text "&nbsp;" and not as a blank.
std::string ShopFormat::cartName(const core::Value& name) {
    return core::replacingOccurrences(core::replacingOccurrences(name.text(), "&nbsp;", " "), "&amp;", "&");
}

// The blank in front belongs to the match: "2016/12/31 10:00:00" does not contain it before
// "0:00:00" and keeps its time.
std::string ShopFormat::withoutMidnight(const core::Value& date) {
    return core::replacingOccurrences(date.text(), " 0:00:00", "");
}

std::string ShopFormat::byline(const core::Value& author, const core::Value& onSaleDate) {
    return AboutHTMLString::replaceStringWithStr(author.text() + "    著  |   上架时间" + onSaleDate.text());
}

std::string ShopFormat::plain(const core::Value& text) {
    return AboutHTMLString::replaceStringWithStr(text.text());
}
