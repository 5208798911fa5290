/*
 * Pins down how the shop turns the server's values into prices, amounts in cents, totals and row
 * texts. Each test passes values straight to ShopFormat's static functions and compares the
 * results, with no screen or server involved.
 */
#include "client/ShopMall/Model/ShopFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(ShopFormatTest, BookPricesKeepTheirDecimals) {
    // A text with a decimal point is kept as it is, so "128.5" is not padded; a whole number gets
    // ".00".
    const std::pair<const char*, const char*> cases[] = {
        {"30", "￥30.00"}, {"39.80", "￥39.80"}, {"0", "￥0.00"}, {"128.5", "￥128.5"}};
    for (const auto& [price, shown] : cases)
        EXPECT_EQ(ShopFormat::bookPrice(core::Value(price)), shown) << price;
    EXPECT_EQ(ShopFormat::bookPrice(core::Value(42)), "￥42.00") << "a number as the server may send it";
}

// Amounts add up exactly from their texts; the total shows cents only when there are any.
TEST(ShopFormatTest, AmountsAreReadExactlyAndTotalled) {
    // Digits past the second decimal are cut, not rounded: 12.345 gives 1234. Reading stops at the
    // first character that is no part of a number, and a text without one counts as 0. Huge
    // amounts are capped at 999999999999900 instead of overflowing.
    const std::pair<core::Value, long long> amounts[] = {
        {core::Value("128.50"), 12850},
        {core::Value("30"), 3000},
        {core::Value("99.9"), 9990},
        {core::Value("12.345"), 1234},
        {core::Value("7abc"), 700},
        {core::Value("abc"), 0},
        {core::Value(""), 0},
        {core::Value::null(), 0},
        {core::Value(" 5.05"), 505},
        {core::Value(2.5), 250},
        {core::Value("99999999999999999999"), 999999999999900}};
    for (const auto& [text, cents] : amounts)
        EXPECT_EQ(ShopFormat::cents(text), cents) << text.text();
    EXPECT_EQ(ShopFormat::total(12850 + 3000), "￥158.50");
    EXPECT_EQ(ShopFormat::total(15800), "￥158");
    EXPECT_EQ(ShopFormat::total(0), "￥0");
    EXPECT_EQ(ShopFormat::total(5), "￥0.05");
}

TEST(ShopFormatTest, RowTextsLoseEntitiesAndMidnight) {
    EXPECT_EQ(ShopFormat::cartName(core::Value("A&amp;B&nbsp;C")), "A&B C");
    // "&nbsp;" is replaced before "&amp;"; the other way round this text would end as a single
    // space.
    EXPECT_EQ(ShopFormat::cartName(core::Value("&amp;nbsp;")), "&nbsp;") << "one pass each, in that order";
    EXPECT_EQ(ShopFormat::withoutMidnight(core::Value("2016/12/31 0:00:00")), "2016/12/31");
    // The space before "0:00:00" must be part of the match, or ten o'clock would lose its end and
    // leave a stray 1.
    EXPECT_EQ(ShopFormat::withoutMidnight(core::Value("2016/12/31 10:00:00")), "2016/12/31 10:00:00");
    EXPECT_EQ(ShopFormat::byline(core::Value("王建国&amp;李敏"), core::Value("2024-03-20")),
              "王建国&李敏    著  |   上架时间2024-03-20");
}

} // namespace
