#include "PaymentNotice.h"

#include "FormBody.h"

#include "methods/CatalogueSupport.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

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

// One key="value" pair of a notice, and where it begins in the text.
struct Pair {
    std::string key;
    std::string value;
    std::size_t at;
};

// The pairs of a notice: key="value" joined by "&", a value ending at the quote that ends the text or
// comes before the next "&" (so it may hold quotes and ampersands, but not the two together). Nothing,
// and why in reason, when a part is no such pair or a key comes twice: a text that names an amount or an
// address twice says two things, and neither is believed.
std::optional<std::vector<Pair>> noticePairs(const std::string& text, std::string& reason) {
    std::vector<Pair> pairs;
    std::set<std::string, std::less<>> keys;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = text.find("\"&", at);
        const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
        const std::string_view pair = std::string_view(text).substr(at, stop - at);
        const std::size_t opening = pair.find("=\"");
        if (opening == std::string_view::npos || opening == 0 || pair.size() < opening + 3 ||
            !pair.ends_with('"') || pair.substr(0, opening).find_first_of("=\"&") != std::string_view::npos) {
            reason = "not key=\"value\" pairs";
            return std::nullopt;
        }
        std::string key(pair.substr(0, opening));
        if (!keys.insert(key).second) {
            reason = key.substr(0, 40) + " comes twice";
            return std::nullopt;
        }
        pairs.push_back(
            {std::move(key), std::string(pair.substr(opening + 2, pair.size() - opening - 3)), at});
        if (end == std::string::npos) return pairs;
        at = end + 2;
    }
}

std::optional<std::string> valueOf(const std::vector<Pair>& pairs, std::string_view key) {
    for (const auto& pair : pairs)
        if (pair.key == key) return pair.value;
    return std::nullopt;
}

} // namespace

PaymentNotice::Outcome PaymentNotice::receive(const std::string& body, const std::string& publicKeyPem,
                                              Database& db, double now) {
    std::string reason;
    auto pairs = noticePairs(body, reason);
    if (!pairs) return {false, reason};
    // What the provider signed is the text before the signature; the pairs after it are only the
    // signature's type, and no field is read from there.
    const auto signPair =
        std::find_if(pairs->begin(), pairs->end(), [](const Pair& pair) { return pair.key == "sign"; });
    if (signPair == pairs->end() || signPair->at == 0) return {false, "no signature"};
    const std::string signedText = body.substr(0, signPair->at - 1);
    const std::vector<Pair> tail(signPair, pairs->end()); // the signature and its type
    pairs->erase(signPair, pairs->end());
    if (tail.size() != 2 || tail[1].key != "sign_type" || tail[1].value != "RSA")
        return {false, "sign_type is not RSA"};
    const auto signature = base64Decoded(percentDecode(tail[0].value));
    if (publicKeyPem.empty()) return {false, "no merchant public key"};
    if (!signature || !verifies(signedText, *signature, publicKeyPem))
        return {false, "signature not verified"};
    if (valueOf(*pairs, "partner") != kPartner) return {false, "another partner"};
    const auto orderNum = valueOf(*pairs, "out_trade_no");
    if (!orderNum) return {false, "no out_trade_no"};
    const auto money = catalogue::orderRealMoney(db, *orderNum);
    if (!money) return {false, "unknown order " + *orderNum};
    const auto fee = valueOf(*pairs, "total_fee");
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
