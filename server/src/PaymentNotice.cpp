#include "PaymentNotice.h"

#include "FormBody.h"

#include "methods/CatalogueSupport.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <optional>

namespace server {

namespace {

template <auto Free> struct Deleter {
    template <class T> void operator()(T* p) const { Free(p); }
};

std::optional<std::string> base64Decoded(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

bool verifies(const std::string& text, const std::string& signature, const std::string& publicKeyPem) {
    std::unique_ptr<BIO, Deleter<BIO_free>> bio(
        BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())));
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
    return key && context &&
           EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(text.data()),
                            text.size()) == 1;
}

// The value of key="value" in an order text: the pair at the start or after "&", up to the closing
// quote that ends the text or comes before the next "&".
std::optional<std::string> pairValue(const std::string& text, const std::string& key) {
    const std::string opening = key + "=\"";
    std::size_t at = text.starts_with(opening) ? 0 : text.find("&" + opening);
    if (at == std::string::npos) return std::nullopt;
    std::size_t begin = at + (at == 0 && text.starts_with(opening) ? 0 : 1) + opening.size();
    std::size_t end = text.find("\"&", begin);
    if (end == std::string::npos) {
        if (!text.ends_with('"') || text.size() - 1 < begin) return std::nullopt;
        end = text.size() - 1;
    }
    return text.substr(begin, end - begin);
}

} // namespace

PaymentNotice::Outcome PaymentNotice::receive(const std::string& body, const std::string& publicKeyPem,
                                              Database& db, double now) {
    const std::size_t signAt = body.rfind("&sign=");
    if (signAt == std::string::npos) return {false, "no signature"};
    const std::string signedText = body.substr(0, signAt);
    const std::string tail = body.substr(signAt + 1);
    const auto sign = pairValue(tail, "sign");
    const auto signType = pairValue(tail, "sign_type");
    if (!sign || signType != "RSA") return {false, "sign_type is not RSA"};
    const auto signature = base64Decoded(percentDecode(*sign));
    if (publicKeyPem.empty()) return {false, "no merchant public key"};
    if (!signature || !verifies(signedText, *signature, publicKeyPem))
        return {false, "signature not verified"};
    if (pairValue(signedText, "partner") != kPartner) return {false, "another partner"};
    const auto orderNum = pairValue(signedText, "out_trade_no");
    if (!orderNum) return {false, "no out_trade_no"};
    const auto money = catalogue::orderRealMoney(db, *orderNum);
    if (!money) return {false, "unknown order " + *orderNum};
    const auto fee = pairValue(signedText, "total_fee");
    const auto feeCents = fee ? catalogue::cents(*fee) : std::nullopt;
    if (!feeCents || feeCents != catalogue::cents(*money)) return {false, "total_fee is not " + *money};
    db.transaction([&] {
        auto pay =
            db.prepare("UPDATE shop_order SET OrderPayStatus = 'paid', paid_at = ? WHERE OrderNum = ? AND "
                       "OrderPayStatus = 'wait'");
        pay.bind(1, now).bind(2, *orderNum).run();
    });
    return {true, {}};
}

} // namespace server
