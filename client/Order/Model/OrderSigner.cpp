#include "client/Order/Model/OrderSigner.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/net/FormEncoding.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kPemLineLength = 79;
constexpr std::size_t kMaxSignatureLength = 256;

template <auto Free> struct Deleter {
    template <class T> void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using KeyContextPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using DigestContextPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;

std::string base64(const unsigned char* bytes, std::size_t length) {
    std::string out(4 * ((length + 2) / 3), '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(length));
    out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return out;
}

KeyPtr readPrivateKey(const std::string& path) {
    BioPtr file(BIO_new_file(path.c_str(), "r"));
    if (!file) return nullptr;
    char empty[] = "";
    return KeyPtr(PEM_read_bio_PrivateKey(file.get(), nullptr, nullptr, empty));
}

bool isConsistentRsaKey(EVP_PKEY* key) {
    if (EVP_PKEY_is_a(key, "RSA") != 1) return false;
    KeyContextPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    return context && EVP_PKEY_check(context.get()) == 1;
}

std::optional<std::vector<unsigned char>> signSha1(EVP_PKEY* key, const std::string& message) {
    DigestContextPtr context(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyContext = nullptr;
    if (!context || EVP_DigestSignInit(context.get(), &keyContext, EVP_sha1(), nullptr, key) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    std::size_t length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    if (EVP_DigestSign(context.get(), nullptr, &length, bytes, message.size()) != 1 ||
        length > kMaxSignatureLength)
        return std::nullopt;
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(context.get(), signature.data(), &length, bytes, message.size()) != 1)
        return std::nullopt;
    signature.resize(length);
    return signature;
}

std::string bioText(BIO* bio) {
    char* data = nullptr;
    long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

} // namespace

std::string OrderSigner::pemOf(std::string_view base64Key) {
    std::string pem = "-----BEGIN RSA PRIVATE KEY-----\n";
    std::size_t onLine = 0;
    for (char c : base64Key) {
        if (c == '\r' || c == '\n') continue;
        pem += c;
        if (++onLine == kPemLineLength) {
            pem += '\n';
            onLine = 0;
        }
    }
    pem += "\n-----END RSA PRIVATE KEY-----";
    return pem;
}

std::optional<std::string> OrderSigner::sign(const std::string& text, std::string_view base64Key) {
    auto path = core::Sandbox::documentPath(kKeyFileName);
    if (!path || !core::writeFileAtomically(*path, pemOf(base64Key), 0600)) {
        core::log("rsa_private write error : key file not written");
        return std::nullopt;
    }
    KeyPtr key = readPrivateKey(*path);
    if (!key) {
        core::log("rsa_private read error : private key is NULL");
        return std::nullopt;
    }
    if (!isConsistentRsaKey(key.get())) return std::nullopt;
    auto signature = signSha1(key.get(), text);
    if (!signature) return std::nullopt;
    return net::percentEscape(base64(signature->data(), signature->size()));
}

namespace {

std::optional<MerchantKeyPair> pairOf(EVP_PKEY* key) {
    BioPtr privateBio(BIO_new(BIO_s_mem()));
    BioPtr publicBio(BIO_new(BIO_s_mem()));
    if (!privateBio || !publicBio ||
        PEM_write_bio_PrivateKey(privateBio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_PUBKEY(publicBio.get(), key) != 1)
        return std::nullopt;
    std::string privatePem = bioText(privateBio.get());
    auto privateKey = merchantKeyFromPem(privatePem);
    if (!privateKey) return std::nullopt;
    return MerchantKeyPair{.privateKey = std::move(*privateKey),
                           .publicPem = bioText(publicBio.get()),
                           .privatePem = std::move(privatePem)};
}

} // namespace

std::optional<MerchantKeyPair> MerchantKeyPair::generate() {
    KeyPtr key(EVP_RSA_gen(1024));
    if (!key) return std::nullopt;
    return pairOf(key.get());
}

std::optional<MerchantKeyPair> MerchantKeyPair::fromPem(std::string_view pem) {
    if (!merchantKeyFromPem(pem)) return std::nullopt;
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    char empty[] = "";
    KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, empty) : nullptr);
    if (!key || !isConsistentRsaKey(key.get())) return std::nullopt;
    return pairOf(key.get());
}

std::optional<std::string> merchantKeyFromPem(std::string_view pem) {
    constexpr std::string_view kBegin = "-----BEGIN PRIVATE KEY-----";
    constexpr std::string_view kEnd = "-----END PRIVATE KEY-----";
    auto begin = pem.find(kBegin);
    if (begin == std::string_view::npos) return std::nullopt;
    begin += kBegin.size();
    auto end = pem.find(kEnd, begin);
    if (end == std::string_view::npos) return std::nullopt;
    std::string body;
    for (char c : pem.substr(begin, end - begin)) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        bool base64Char = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '+' || c == '/' || c == '=';
        if (!base64Char) return std::nullopt;
        body += c;
    }
    if (body.empty()) return std::nullopt;
    return body;
}
