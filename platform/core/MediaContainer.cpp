/*
 * Writes and reads the fixed-size header of a media file, and generates, digests and scrambles its
 * payload. Each payload byte is computed from video id, quality and offset alone, and each seal
 * byte from video id and offset, so a range can be made or opened without what comes before it.
 * mediaPayloadDigest runs the generated bytes through MediaDigest, whose upper-case hex is the
 * form that decode insists on for the digest field.
 */
#include "platform/core/MediaContainer.h"

#include "platform/core/ParamText.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>

namespace core {

namespace {

// The 16 key bytes of a video id.
std::string sealKey(std::string_view videoId) {
    // The 32 hex digits are read back two at a time, so the key is the 16 raw bytes of the MD5.
    const std::string hex = md5Hex(std::string("seal:") + std::string(videoId));
    std::string key(16, '\0');
    for (std::size_t i = 0; i < 16; ++i)
        key[i] = static_cast<char>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    return key;
}

bool isHexDigest(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

} // namespace

std::optional<std::string> MediaHeader::encode() const {
    char text[kHeaderSize + 1];
    const int written = std::snprintf(
        text, sizeof text, "VTMEDIA1 duration=%d quality=%d length=%lld sealed=%d digest=%s vid=%s", duration,
        quality, static_cast<long long>(length), sealed ? 1 : 0, digest.c_str(), videoId.c_str());
    // snprintf answers the length the text needed, even when it was cut. At most 191 characters
    // fit: the blanks then fill up to 191 and the line feed is byte 192.
    if (written < 0 || static_cast<std::size_t>(written) >= kHeaderSize) return std::nullopt;
    std::string header(text, static_cast<std::size_t>(written));
    header.resize(kHeaderSize - 1, ' ');
    header.push_back('\n');
    return header;
}

std::optional<MediaHeader> MediaHeader::decode(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || bytes[kHeaderSize - 1] != '\n') return std::nullopt;
    std::string_view text = bytes.substr(0, kHeaderSize - 1);
    if (text.substr(0, 9) != "VTMEDIA1 ") return std::nullopt;
    std::map<std::string_view, std::string_view> fields;
    std::size_t at = 9;
    // Fields may come in any order and unknown ones are ignored; of a repeated key the last value
    // wins. The views point into bytes, so what the header keeps is copied into strings below.
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const std::size_t end = std::min(text.find(' ', at), text.size());
        // Only the blanks of the padding were left.
        if (end == at) break;
        const std::string_view field = text.substr(at, end - at);
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        fields[field.substr(0, equals)] = field.substr(equals + 1);
        at = end;
    }
    auto number = [&](std::string_view key, auto& out) {
        const auto found = fields.find(key);
        if (found == fields.end()) return false;
        const auto value = found->second;
        // The whole value must be a number that fits the type: "600" passes, while "600s", an
        // empty value and a negative number are refused.
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
        return error == std::errc() && end == value.data() + value.size() && out >= 0;
    };
    MediaHeader header;
    int sealed = 0;
    if (!number("duration", header.duration) || !number("quality", header.quality) ||
        !number("length", header.length) || !number("sealed", sealed) || sealed > 1)
        return std::nullopt;
    header.sealed = sealed == 1;
    // A missing field reads as empty here and is refused by the check below.
    header.digest = std::string(fields["digest"]);
    header.videoId = std::string(fields["vid"]);
    if (!isHexDigest(header.digest) || header.videoId.empty()) return std::nullopt;
    return header;
}

MediaDigest::MediaDigest() : m_context(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_context), EVP_md5(), nullptr);
}

MediaDigest::~MediaDigest() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_context));
}

void MediaDigest::update(const char* bytes, std::size_t count) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_context), bytes, count);
}

// Finishes the digest, so it is called once, after the last update.
std::string MediaDigest::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_context), digest, &length);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kDigits[digest[i] >> 4]);
        text.push_back(kDigits[digest[i] & 15]);
    }
    return text;
}

std::string mediaPayloadDigest(std::string_view videoId, int quality, std::int64_t length) {
    MediaDigest digest;
    char buffer[8192];
    // Goes in pieces of the buffer's size, so memory use does not grow with length: 20000 bytes
    // are fed as 8192, 8192 and 3616.
    for (std::int64_t at = 0; at < length;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(sizeof buffer, length - at));
        for (std::size_t i = 0; i < count; ++i)
            buffer[i] =
                static_cast<char>(mediaPayloadByte(videoId, quality, at + static_cast<std::int64_t>(i)));
        digest.update(buffer, count);
        at += static_cast<std::int64_t>(count);
    }
    return digest.hex();
}

std::int64_t mediaBytesPerSecond(int quality) {
    if (quality >= 30) return 2400;
    if (quality >= 20) return 1200;
    return 600;
}

// The arithmetic wraps on purpose and only the low 8 bits count. Seed aside, offset 2 gives 262
// mod 256 = 6, and offset 512 gives 0 ^ 1 = 1. Any change here changes the payload and with it the
// digests.
std::uint8_t mediaPayloadByte(std::string_view videoId, int quality, std::int64_t offset) {
    std::uint32_t seed = static_cast<std::uint32_t>(quality) * 2654435761u;
    for (char c : videoId)
        seed = seed * 31u + static_cast<std::uint8_t>(c);
    const auto at = static_cast<std::uint64_t>(offset);
    return static_cast<std::uint8_t>((at * 131u) ^ (at >> 9) ^ seed ^ (seed >> 8));
}

void toggleMediaSeal(std::string_view videoId, std::int64_t payloadOffset, char* bytes, std::size_t count) {
    thread_local std::string cachedId;
    thread_local std::string cachedKey;
    // The key is derived again only when the id changes, separately on each thread, so no lock is
    // needed. The test for an empty key covers a first call with an empty id.
    if (cachedKey.empty() || cachedId != videoId) {
        cachedId = std::string(videoId);
        cachedKey = sealKey(videoId);
    }
    // The key turned so that its first byte falls on bytes[0], held here and applied eight bytes at a
    // time: the loop over the bulk works on words the compiler may widen further.
    const std::size_t turn = static_cast<std::size_t>(payloadOffset) % 16;
    // At payload offset 20 the turn is 4: key[0] is cachedKey[4] and key[12] is cachedKey[0]. A
    // byte thus meets the same key byte whichever range it is read in.
    unsigned char key[16];
    for (std::size_t i = 0; i < 16; ++i)
        key[i] = static_cast<unsigned char>(cachedKey[(turn + i) % 16]);
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, key, 8);
    std::memcpy(&high, key + 8, 8);
    std::size_t at = 0;
    for (; at + 16 <= count; at += 16) {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        std::memcpy(&first, bytes + at, 8);
        std::memcpy(&second, bytes + at + 8, 8);
        first ^= low;
        second ^= high;
        std::memcpy(bytes + at, &first, 8);
        std::memcpy(bytes + at + 8, &second, 8);
    }
    // The bulk loop stops at a multiple of 16, so at % 16 carries on at key[0]: of 37 bytes, 32 go
    // above and the last 5 use key[0] to key[4].
    for (; at < count; ++at)
        bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ key[at % 16]);
}

} // namespace core
