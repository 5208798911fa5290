#pragma once

#include <optional>
#include <string>
#include <string_view>

// Signs a payment order text with the merchant's RSA private key: SHA-1 with PKCS #1 v1.5 padding,
// the signature in Base64, percent-escaped for the order text. The key goes by way of its own file in
// Documents, written afresh (owner-only) at every signing and read back from there.
struct OrderSigner {
    static constexpr const char* kKeyFileName = "AlixPay-RSAPrivateKey";

    // The key (Base64 without marker lines) as the PEM text of the key file: the RSA private key
    // markers around the Base64 in lines of 79 characters.
    static std::string pemOf(std::string_view base64Key);

    // The escaped signature of text, or nothing when the key cannot be stored, read or used.
    static std::optional<std::string> sign(const std::string& text, std::string_view base64Key);
};

// A merchant key pair: the private half as the configuration holds it, the public half as PEM.
struct MerchantKeyPair {
    std::string privateKey;
    std::string publicPem;
    // The private half as a PKCS #8 key file, to keep the pair for a later run.
    std::string privatePem;

    // A fresh 1024-bit pair, for a run without a key of its own; nothing when none could be made.
    static std::optional<MerchantKeyPair> generate();
    // The pair of a kept PKCS #8 RSA private key file; nothing when the text is no such key.
    static std::optional<MerchantKeyPair> fromPem(std::string_view pem);
};

// The Base64 body of a PKCS #8 private key file ("BEGIN PRIVATE KEY" markers, as key tools write
// it); nothing when the text is no such file.
std::optional<std::string> merchantKeyFromPem(std::string_view pem);
