/*
 * Fetches the server's pictures over HTTP and checks status, content type and pixel size, the size
 * being read from the PNG bytes themselves. It also calls the drawing code directly for name
 * initials and for sizes that can't be drawn.
 */
#include "ServerTestFixture.h"

#include "server/src/PngImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

using servertest::ServerTest;

// A PNG's width and height from its header.
std::pair<int, int> pngSize(const std::string& png) {
    // The size ends at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then
    // width and height of 4 each. Anything shorter or without the signature gives {0, 0}, which
    // matches no expected size.
    if (png.size() < 24 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return {0, 0};
    // Reads four bytes, highest first: 00 00 02 80 is 2 × 256 + 128 = 640. The cast to uint8_t
    // matters because a signed char would turn 0x80 into a negative number.
    auto at = [&](std::size_t i) {
        return static_cast<int>(
            static_cast<std::uint8_t>(png[i]) << 24 | static_cast<std::uint8_t>(png[i + 1]) << 16 |
            static_cast<std::uint8_t>(png[i + 2]) << 8 | static_cast<std::uint8_t>(png[i + 3]));
    };
    return {at(16), at(20)};
}

TEST_F(ServerTest, SitePicturesAreDrawnFromTheirDataAtTheSizesScreensShowThem) {
    struct Case {
        const char* path;
        int width, height;
    };
    const Case cases[] = {
        {"/images/banner/home1.png", 640, 360},   {"/images/banner/bookmall.png", 640, 360},
        {"/images/course/6001.png", 440, 280},    {"/images/live/8001.png", 440, 280},
        {"/images/news/900001.png", 440, 280},    {"/images/class/1001.png", 440, 280},
        {"/images/book/20001.png", 300, 400},     {"/images/teacher/t1.png", 200, 200},
        {"/images/avatar/10001.png", 200, 200},   {"/images/avatar/default.png", 200, 200},
        {"/images/course/unknown.png", 440, 280},
    };
    for (const Case& c : cases) {
        auto reply = m_client->Get(c.path);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, 200) << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png") << c.path;
        EXPECT_EQ(pngSize(reply->body), std::make_pair(c.width, c.height)) << c.path;
    }
    // The same picture again is the same bytes; two books are two covers.
    EXPECT_EQ(m_client->Get("/images/book/20001.png")->body, m_client->Get("/images/book/20001.png")->body);
    EXPECT_NE(m_client->Get("/images/book/20001.png")->body, m_client->Get("/images/book/20002.png")->body);
    // Classes and avatars without data answer 404, whereas the unknown course above still gets a
    // picture.
    for (const char* missing :
         {"/images/avatar/99999.png", "/images/class/99999.png", "/images/avatar/none.png"})
        EXPECT_EQ(m_client->Get(missing)->status, 404) << missing;
}

TEST(SitePictures, PortraitsShowTheNamesInitials) {
    // Leading spaces are skipped, Latin names give at most two capitals, and a name without
    // letters gives "?".
    const std::pair<const char*, const char*> cases[] = {
        {"王建国", "王"},         {" 李敏", "李"}, {"zhang san", "ZS"}, {"li", "L"},
        {"Anna Maria Lee", "AM"}, {"", "?"},       {" -", "?"},
    };
    for (const auto& [name, initials] : cases)
        EXPECT_EQ(server::initialsOf(name), initials) << name;
    // A width of zero or a far too large one gives empty bytes instead of a picture.
    EXPECT_TRUE(server::drawnPng({server::PictureStyle::Tile, 0, 10, "x", "", "s"}).empty());
    EXPECT_TRUE(server::drawnPng({server::PictureStyle::Tile, 100000, 10, "x", "", "s"}).empty());
}

} // namespace
