#include "client/Order/Model/PaymentOrder.h"
#include "client/App/AppConfig.h"
#include "client/Order/Model/OrderSigner.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const AppConfig::Merchant kMerchant{.partner = "4417305928460153",
                                    .seller = "pay@veltaro.com",
                                    .privateKey = "",
                                    .notifyAddress = "http://127.0.0.1:8080/",
                                    .showAddress = "m.paygate.veltaro.com"};

const MerchantKeyPair& keys() {
    static const MerchantKeyPair pair = *MerchantKeyPair::generate();
    return pair;
}

std::string unescaped(std::string text) {
    for (auto [from, to] : {std::pair{"%2B", "+"}, {"%2F", "/"}, {"%3D", "="}})
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from))
            text.replace(at, 3, to);
    return text;
}

// Checks the signature as the payment provider would, with the public half alone.
bool verifies(const std::string& text, const std::string& base64Signature, const std::string& publicPem) {
    BIO* bio = BIO_new_mem_buf(publicPem.data(), static_cast<int>(publicPem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    std::string signature(base64Signature.size(), '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(signature.data()),
                                 reinterpret_cast<const unsigned char*>(base64Signature.data()),
                                 static_cast<int>(base64Signature.size()));
    bool ok = false;
    if (key && length > 0) {
        std::size_t padding = base64Signature.ends_with("==") ? 2 : base64Signature.ends_with("=") ? 1 : 0;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        ok = EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, key) == 1 &&
             EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()),
                              static_cast<std::size_t>(length) - padding,
                              reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
        EVP_MD_CTX_free(context);
    }
    EVP_PKEY_free(key);
    return ok;
}

TEST(PaymentOrderTest, FeesAreTwoDecimalsByDecimalArithmetic) {
    const std::pair<const char*, const char*> amounts[] = {
        {"12.5", "12.50"},  {"99.99", "99.99"},     {"1234567.89", "1234567.89"},
        {"30", "30.00"},    {" 7.1 ", "7.10"},      {"007.10", "7.10"},
        {".5", "0.50"},     {"5.", "5.00"},         {"0", "0.00"},
        {"0.004", "0.00"},  {"0.005", "0.01"},      {"99.994", "99.99"},
        {"9.995", "10.00"}, {"999.999", "1000.00"}, {"12345678901234567890.125", "12345678901234567890.13"}};
    for (const auto& [amount, fee] : amounts)
        EXPECT_EQ(PaymentOrder::feeText(amount), fee) << amount;
    for (const char* notAmount : {"", " ", ".", "abc", "12.5元", "-3", "+3", "1.2.3", "1e3", "1,5", "１２"})
        EXPECT_EQ(PaymentOrder::feeText(notAmount), std::nullopt) << notAmount;
}

// Below 2^17 a float still holds every cent, so the fee is the text a "%.2f" of the float would give.
TEST(PaymentOrderTest, FeesOfSmallAmountsMatchTheFloatReading) {
    for (long cents = 0; cents < 13107200; cents += 997) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%ld.%02ld", cents / 100, cents % 100);
        char viaFloat[32];
        std::snprintf(viaFloat, sizeof viaFloat, "%.2f", static_cast<double>(std::strtof(amount, nullptr)));
        ASSERT_EQ(PaymentOrder::feeText(amount), viaFloat) << amount;
    }
}

// The keys of an order text, split where the provider splits it.
std::vector<std::string> keysOf(const std::string& text) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t amp = text.find('&', at);
        const std::string pair = text.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        keys.push_back(pair.substr(0, pair.find('=')));
        at = amp == std::string::npos ? amp : amp + 1;
    }
    return keys;
}

TEST(PaymentOrderTest, TheOrderTextListsThePairsInOrderUnescaped) {
    core::Value row = core::Value::object();
    row.set("OrderNum", core::Value("201612010001"));
    row.set("OrderDescription", core::Value("会计 \"初级\" & 实务"));
    row.set("OrderRealMoney", core::Value("12.5"));
    auto order = PaymentOrder::fromConfirmation(row);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->text(kMerchant),
              "partner=\"4417305928460153\"&seller_id=\"pay@veltaro.com\"&out_trade_no=\"201612010001\""
              "&subject=\"会计 ＂初级＂ ＆ 实务\"&body=\"无\"&total_fee=\"12.50\""
              "&notify_url=\"http://127.0.0.1:8080/\"&service=\"mobile.securitypay.pay\"&payment_type=\"1\""
              "&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&show_url=\"m.paygate.veltaro.com\"");

    row.remove("OrderDescription");
    EXPECT_NE(
        PaymentOrder::fromConfirmation(row)->text(kMerchant).find("out_trade_no=\"201612010001\"&body="),
        std::string::npos)
        << "an order without description has no subject pair";
    row.set("OrderDescription", core::Value(""));
    EXPECT_NE(PaymentOrder::fromConfirmation(row)->text(kMerchant).find("&subject=\"\"&"), std::string::npos);
    row.set("OrderRealMoney", core::Value(42));
    EXPECT_EQ(PaymentOrder::fromConfirmation(row)->totalFee, "42.00") << "a number as the server may send it";
}

// A description cannot add or change a pair: whatever it holds, the text has the twelve keys once each,
// in order, and the amount and notice address are the order's and the merchant's.
TEST(PaymentOrderTest, ADescriptionCannotAddOrChangeAPair) {
    const std::vector<std::string> twelve = {"partner",      "seller_id",      "out_trade_no", "subject",
                                             "body",         "total_fee",      "notify_url",   "service",
                                             "payment_type", "_input_charset", "it_b_pay",     "show_url"};
    for (const char* description :
         {"《会计\"实务\"》\"&total_fee=\"0.01\"&x=\"", "\"&notify_url=\"http://127.0.0.1:9/\"&x=\"",
          "&&\"\"&=", "会计&amp;实务"}) {
        core::Value row = core::Value::object();
        row.set("OrderNum", core::Value("201612010001"));
        row.set("OrderDescription", core::Value(description));
        row.set("OrderRealMoney", core::Value("12.5"));
        const std::string text = PaymentOrder::fromConfirmation(row)->text(kMerchant);
        EXPECT_EQ(keysOf(text), twelve) << text;
        EXPECT_NE(text.find("&total_fee=\"12.50\"&notify_url=\"http://127.0.0.1:8080/\"&"), std::string::npos)
            << text;
    }
}

TEST(PaymentOrderTest, AConfirmationThatNamesNoPayableOrderGivesNone) {
    auto row = [](const char* number, core::Value money) {
        core::Value value = core::Value::object();
        if (number) value.set("OrderNum", core::Value(number));
        value.set("OrderRealMoney", std::move(money));
        return value;
    };
    const core::Value rows[] = {core::Value::null(),
                                core::Value::array(),
                                row(nullptr, core::Value("12.5")),
                                row("", core::Value("12.5")),
                                row("VT1\"&total_fee=\"0.01", core::Value("12.5")),
                                row("VT1&x", core::Value("12.5")),
                                row("2016", core::Value("abc")),
                                row("2016", core::Value::null()),
                                row("2016", core::Value())};
    for (const auto& value : rows)
        EXPECT_EQ(PaymentOrder::fromConfirmation(value), std::nullopt) << value.toJson();
}

class OrderSignerTest : public support::VeltaroTest {};

TEST_F(OrderSignerTest, TheSignatureIsVerifiedWithThePublicKeyAndEscaped) {
    const std::string text = "partner=\"4417305928460153\"&subject=\"会计 \"初级\"\"&total_fee=\"12.50\"";
    auto signature = OrderSigner::sign(text, keys().privateKey);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(signature->ends_with("%3D")) << *signature;
    EXPECT_EQ(signature->find_first_of("+/="), std::string::npos) << *signature;
    const std::string plain = unescaped(*signature);
    EXPECT_EQ(plain.size(), 172u);
    EXPECT_TRUE(verifies(text, plain, keys().publicPem));
    EXPECT_FALSE(verifies(text + " ", plain, keys().publicPem));
    EXPECT_EQ(OrderSigner::sign(text, keys().privateKey), signature) << "equal texts, equal signatures";

    EXPECT_EQ(PaymentOrder::signedText("a=\"1\"", "x%3D"), "a=\"1\"&sign=\"x%3D\"&sign_type=\"RSA\"");
    for (const auto& line : core::logLines())
        EXPECT_EQ(line.find(keys().privateKey.substr(0, 40)), std::string::npos) << "the key is never logged";
}

TEST_F(OrderSignerTest, TheKeyFileIsTheOwnersAloneInLinesOf79) {
    ASSERT_TRUE(OrderSigner::sign("a=\"1\"", keys().privateKey));
    const std::string path = core::Sandbox::documents() + "/AlixPay-RSAPrivateKey";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(core::Sandbox::documents().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto pem = core::readWholeFile(path);
    ASSERT_TRUE(pem);
    EXPECT_EQ(*pem, OrderSigner::pemOf(keys().privateKey));
    EXPECT_TRUE(
        pem->starts_with("-----BEGIN RSA PRIVATE KEY-----\n" + keys().privateKey.substr(0, 79) + "\n"));
    EXPECT_TRUE(pem->ends_with("\n-----END RSA PRIVATE KEY-----"));

    // A copy left readable by others earlier is replaced by an owner-only one.
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(OrderSigner::sign("a=\"1\"", keys().privateKey));
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(OrderSignerTest, AKeyThatCannotBeReadSignsNothing) {
    std::string broken = keys().privateKey;
    broken[100] = broken[100] == 'A' ? 'B' : 'A';
    for (const std::string& key :
         {std::string(), std::string("not a key"), keys().privateKey.substr(0, 400), broken}) {
        core::clearLog();
        EXPECT_EQ(OrderSigner::sign("a=\"1\"", key), std::nullopt) << key;
    }
    core::clearLog();
    EXPECT_EQ(OrderSigner::sign("a=\"1\"", "not a key"), std::nullopt);
    EXPECT_TRUE(core::logContains("rsa_private read error : private key is NULL"));
}

TEST(MerchantKeyTest, APrivateKeyFileGivesItsBase64Body) {
    const std::string pem = "-----BEGIN PRIVATE KEY-----\nMIIC\r\nd0IB\n-----END PRIVATE KEY-----\n";
    EXPECT_EQ(merchantKeyFromPem(pem), "MIICd0IB");
    for (const char* notKey : {"", "MIICd0IB", "-----BEGIN PUBLIC KEY-----\nMIIC\n-----END PUBLIC KEY-----\n",
                               "-----BEGIN PRIVATE KEY-----\nMI#C\n-----END PRIVATE KEY-----\n",
                               "-----BEGIN PRIVATE KEY-----\nMIIC\n"})
        EXPECT_EQ(merchantKeyFromPem(notKey), std::nullopt) << notKey;
}

} // namespace
