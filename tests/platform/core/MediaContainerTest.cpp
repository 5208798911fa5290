#include "platform/core/MediaContainer.h"
#include "platform/core/ParamText.h"

#include <gtest/gtest.h>

#include <string>

// The seal of lessons already downloaded must open as it was made: each payload byte at offset N is
// XORed with byte N mod 16 of the MD5 of "seal:" and the video id. Any run of the payload opens on its
// own, whatever its offset, its length and where its bytes lie in memory.
TEST(MediaSeal, AnyRunOpensAsEachOfItsBytesAlone) {
    struct Case {
        std::int64_t offset;
        std::size_t length;
        std::size_t misalign; // where the run starts in its buffer
    };
    const Case cases[] = {
        {0, 0, 0},    {0, 1, 0},   {5, 1, 3},  {0, 16, 0},      {3, 16, 1},
        {15, 17, 0},  {16, 33, 7}, {7, 15, 2}, {1, 100, 5},     {9, 255, 3},
        {0, 4099, 1}, {17, 8, 0},  {31, 9, 6}, {4096, 4097, 4}, {1000003, 65537, 0},
    };
    constexpr std::size_t kGuard = 5; // bytes after the run, left alone
    // Another video in between: the key kept from the one before must not be used.
    for (const std::string videoId : {"8F3A1C2B7D6E4F5098A1B2C3D4E5F602", "C9D8E7F6A5B4C3D2E1F0A9B8C7D6E503",
                                      "8F3A1C2B7D6E4F5098A1B2C3D4E5F602"}) {
        const std::string digest = core::md5Hex("seal:" + videoId);
        auto keyByte = [&](std::int64_t offset) {
            return static_cast<char>(
                std::stoi(digest.substr(static_cast<std::size_t>(offset % 16) * 2, 2), nullptr, 16));
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(videoId + ": offset " + std::to_string(c.offset) + ", " + std::to_string(c.length) +
                         " bytes, at " + std::to_string(c.misalign));
            std::string buffer(c.misalign + c.length + kGuard, '\0');
            std::string clear(c.length, '\0');
            std::string sealed(c.length, '\0');
            for (std::size_t i = 0; i < c.length; ++i) {
                const auto at = c.offset + static_cast<std::int64_t>(i);
                clear[i] = static_cast<char>(core::mediaPayloadByte(videoId, 30, at));
                sealed[i] = static_cast<char>(clear[i] ^ keyByte(at));
            }
            buffer.replace(c.misalign, c.length, clear);
            core::toggleMediaSeal(videoId, c.offset, buffer.data() + c.misalign, c.length);
            EXPECT_EQ(buffer.substr(c.misalign, c.length), sealed);
            EXPECT_EQ(buffer.substr(0, c.misalign) + buffer.substr(c.misalign + c.length),
                      std::string(c.misalign + kGuard, '\0'))
                << "a byte outside the run changed";
            core::toggleMediaSeal(videoId, c.offset, buffer.data() + c.misalign, c.length);
            EXPECT_EQ(buffer.substr(c.misalign, c.length), clear) << "sealed twice, the run is clear again";
        }
    }
}
