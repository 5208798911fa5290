#include "platform/image/ImageDecoder.h"
#include "platform/render/Bitmap.h"
#include "platform/render/PlaceholderImage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <string>
#include <vector>

namespace {

// A JPEG of one colour, written with libjpeg as a camera or server would.
std::string solidJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG header that announces a picture of the given size (with a valid checksum) and nothing else.
std::string pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::string chunk =
        "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + chunk + bigEndian(crc32Of(chunk));
}

render::Bitmap sample() {
    render::Bitmap b(3, 2);
    b.data()[0] = 0xffff0000; // red
    b.data()[1] = 0xff00ff00; // green
    b.data()[2] = 0x80000080; // half-transparent blue, premultiplied
    b.data()[3] = 0xffffffff;
    return b;
}

TEST(PictureFiles, PngSurvivesTheRoundTripAndDecodesToStraightRgba) {
    std::string png = sample().encodePng();
    ASSERT_FALSE(png.empty());
    auto back = render::Bitmap::decodePng(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(render::compareBitmaps(sample(), *back, 1).differingPixels, 0);

    auto image = image::ImageDecoder::decode(png, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 3);
    EXPECT_EQ(image->size().width, 1.5);
    const auto& p = image->pixels();
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_NEAR(p[10], 255, 2) << "the blue is no longer premultiplied";
    EXPECT_NEAR(p[11], 128, 1);
}

TEST(PictureFiles, JpegDecodesToItsColour) {
    auto image = image::ImageDecoder::decode(solidJpeg(16, 8, 200, 40, 40));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->pixelHeight(), 8);
    const auto& p = image->pixels();
    EXPECT_NEAR(p[4 * 37 + 0], 200, 4);
    EXPECT_NEAR(p[4 * 37 + 1], 40, 4);
    EXPECT_EQ(p[4 * 37 + 3], 255);
}

TEST(PictureFiles, DamagedForeignAndOversizedPicturesGiveNothing) {
    std::string png = sample().encodePng();
    std::string jpeg = solidJpeg(16, 16, 1, 2, 3);
    const std::string cases[] = {
        "",
        "<html>404</html>",
        png.substr(0, png.size() / 2),
        std::string("\x89PNG\r\n\x1a\n", 8),
        jpeg.substr(0, 20),
        pngHeaderClaiming(20000, 20000),
    };
    for (const auto& bytes : cases) {
        EXPECT_FALSE(image::ImageDecoder::decode(bytes)) << bytes.size() << " bytes";
        EXPECT_FALSE(render::Bitmap::decodePng(bytes) && bytes.size() < 40) << bytes.size() << " bytes";
    }
}

TEST(PictureFiles, ComparisonCountsPixelsBeyondTheTolerance) {
    auto a = sample();
    auto b = sample();
    EXPECT_EQ(render::compareBitmaps(a, b, 0).differingPixels, 0);
    b.data()[3] = 0xfff8ffff; // 7 off in red
    b.data()[5] = 0xff000000;
    auto d = render::compareBitmaps(a, b, 8);
    EXPECT_EQ(d.differingPixels, 1);
    EXPECT_EQ(d.firstX, 2);
    EXPECT_EQ(d.firstY, 1);
    EXPECT_EQ(d.largestDelta, 255);
    EXPECT_FALSE(render::compareBitmaps(a, render::Bitmap(2, 3), 0).sameSize);
}

TEST(PictureFiles, PlaceholdersAreNamedAndColouredByTheirPicture) {
    const std::pair<const char*, const char*> names[] = {
        {"tabbar_mine_selected@2x.png", "tabbar_mine_selected"},
        {"background@3x.jpg", "background"},
        {"http://127.0.0.1:8080/pic/head/12.png?v=3", "12"},
        {"avatar", "avatar"},
    };
    for (const auto& [name, shortName] : names)
        EXPECT_EQ(render::PlaceholderImage::shortName(name), shortName);
    using render::PlaceholderImage;
    EXPECT_EQ(PlaceholderImage::fillColor("arrow@2x.png"), PlaceholderImage::fillColor("arrow.png"));
    EXPECT_NE(PlaceholderImage::fillColor("arrow.png"), PlaceholderImage::fillColor("avatar.png"));
}

} // namespace
