#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The lesson media of the video service: a fixed-size text header followed by the payload.
//
//   "VTMEDIA1 duration=600 quality=20 length=2400000 sealed=1 digest=<32 hex> vid=<id>"
//
// padded with blanks to kHeaderSize bytes, the last one a line feed. The payload is generated from the
// video id and the quality; `length` is its size in bytes and `digest` the MD5 of the clear payload.
// A sealed file carries its payload scrambled with a key made from the video id; the playback proxy
// opens the seal on the way to the player, byte by byte, so a byte range can be opened on its own.
struct MediaHeader {
    static constexpr std::size_t kHeaderSize = 192;

    int duration = 0; // seconds
    int quality = 0;
    std::int64_t length = 0;
    bool sealed = false;
    std::string digest;
    std::string videoId;

    // Bytes of payload per second of the video.
    std::int64_t bytesPerSecond() const { return duration > 0 ? length / duration : 0; }
    // The header's bytes; a video id too long to fit gives nothing.
    std::optional<std::string> encode() const;
    // Reads the first kHeaderSize bytes of a file; anything else gives nothing.
    static std::optional<MediaHeader> decode(std::string_view bytes);
};

// The MD5 of bytes fed in pieces, as 32 upper-case hex digits.
class MediaDigest {
public:
    MediaDigest();
    ~MediaDigest();
    MediaDigest(const MediaDigest&) = delete;
    MediaDigest& operator=(const MediaDigest&) = delete;
    void update(const char* bytes, std::size_t count);
    std::string hex();

private:
    void* m_context;
};

// The digest of the whole clear payload of one quality of a video.
std::string mediaPayloadDigest(std::string_view videoId, int quality, std::int64_t length);

// Payload bytes of one quality of a video per second of it.
std::int64_t mediaBytesPerSecond(int quality);
// The clear payload byte at an offset.
std::uint8_t mediaPayloadByte(std::string_view videoId, int quality, std::int64_t offset);
// Scrambles or unscrambles (the same operation) payload bytes that start at a payload offset.
void toggleMediaSeal(std::string_view videoId, std::int64_t payloadOffset, char* bytes, std::size_t count);

} // namespace core
