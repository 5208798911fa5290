/*
 * Builds the parameter text of a request and the MD5 texts made from it or from other strings.
 * requestSignature appends the salt to its text before hashing.
 */
#include "platform/core/ParamText.h"

#include <openssl/evp.h>

#include <cstdio>

namespace core {

const char* const kRequestSalt = "MarbleKiteSaltBox";

std::string paramText(const std::vector<std::string>& keys, const std::vector<OptText>& values) {
    std::string text = "{";
    // The keys decide the length: keys A and B with the single value x give
    // {'A':'x','B':'(null)'}, and surplus values are ignored.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) text += ',';
        text += '\'';
        text += keys[i];
        text += "':'";
        text += (i < values.size() && values[i]) ? *values[i] : std::string("(null)");
        text += '\'';
    }
    text += '}';
    return text;
}

std::string md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    hex.reserve(length * 2);
    // Two digits and the closing NUL.
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02X", digest[i]);
        hex += byte;
    }
    return hex;
}

std::string requestSignature(std::string_view text) {
    std::string input(text);
    input += kRequestSalt;
    return md5Hex(input).substr(8, 16);
}

} // namespace core
