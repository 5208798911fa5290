#include "PngImage.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>

namespace server {

namespace {

std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::string_view bytes) {
    // The sums are reduced every 5552 bytes, the most that cannot overflow 32 bits.
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = 1, b = 0;
    while (!bytes.empty()) {
        const std::size_t length = std::min(kRun, bytes.size());
        for (unsigned char byte : bytes.substr(0, length)) {
            a += byte;
            b += a;
        }
        a %= 65521;
        b %= 65521;
        bytes.remove_prefix(length);
    }
    return (b << 16) | a;
}

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    out += body;
    putBigEndian(out, crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string storedZlib(std::string_view raw) {
    std::string out = "\x78\x01";
    constexpr std::size_t kBlock = 65535;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(kBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>((length >> 8) & 0xFF);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw.substr(offset, length));
        offset += length;
    } while (offset < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

std::string encodeSolidPng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace

    std::string row(1, '\0'); // filter: none
    for (int x = 0; x < width; ++x)
        row += {static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)};
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * row.size());
    for (int y = 0; y < height; ++y)
        raw += row;

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", "");
    return png;
}

} // namespace

// Pages ask for the same few pictures again and again, and a banner takes a while to encode byte by
// byte: the encoded pictures are kept, up to a bound so odd addresses cannot grow the store forever.
std::string solidPng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    using Key = std::tuple<int, int, std::uint8_t, std::uint8_t, std::uint8_t>;
    constexpr std::size_t kMostKept = 64;
    static std::mutex mutex;
    static std::map<Key, std::string> kept;
    const Key key{width, height, red, green, blue};
    {
        std::lock_guard lock(mutex);
        if (auto found = kept.find(key); found != kept.end()) return found->second;
    }
    std::string png = encodeSolidPng(width, height, red, green, blue);
    std::lock_guard lock(mutex);
    if (kept.size() < kMostKept) kept.emplace(key, png);
    return png;
}

} // namespace server
