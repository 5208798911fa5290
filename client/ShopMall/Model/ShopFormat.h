#pragma once

#include "platform/core/Value.h"

#include <string>
#include <string_view>

// How the shop shows the server's texts: book prices, cart amounts and their total, names and dates of
// the cart rows, the bylines of the book rows.
struct ShopFormat {
    // A book price: "￥30.00" for the whole-number text "30", the text as it is after "￥" when it
    // carries a decimal point ("￥39.80", never "￥39.80.00").
    static std::string bookPrice(const core::Value& price);
    // An amount of the cart as the server wrote it: "￥128.50".
    static std::string amount(const core::Value& money);

    // An amount text read exactly, in cents, from its leading digits and up to two decimals: "128.50"
    // is 12850, "30" is 3000, "12.5x" is 1250; a text without leading digits is 0.
    static long long cents(const core::Value& money);
    // A total of cents: "￥158" when whole, else with two decimals, "￥158.50".
    static std::string total(long long cents);

    // A cart row's name: every "&nbsp;" a blank, then every "&amp;" an "&".
    static std::string cartName(const core::Value& name);
    // A date without its midnight time: "2016/12/31 0:00:00" shows as "2016/12/31".
    static std::string withoutMidnight(const core::Value& date);
    // The byline of a book row, its entities and line breaks resolved.
    static std::string byline(const core::Value& author, const core::Value& onSaleDate);
    // A title or summary of the shop with its entities and line breaks resolved.
    static std::string plain(const core::Value& text);
};
