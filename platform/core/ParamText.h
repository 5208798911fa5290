#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// An argument of a request: absent is not empty. An absent value is written "(null)".
using OptText = std::optional<std::string>;

// The parameter text of a web-service request: {'Key':'value',...}, values inserted as they are
// (no escaping, no trimming), keys in the given order, no spaces.
std::string paramText(const std::vector<std::string>& keys, const std::vector<OptText>& values);

// MD5 of the UTF-8 bytes as 32 upper-case hex digits.
std::string md5Hex(std::string_view text);
// The request signature: the 16 middle digits (positions 8 to 23) of md5Hex(text + salt).
std::string requestSignature(std::string_view text);

// The request-signing salt.
extern const char* const kRequestSalt;

} // namespace core
