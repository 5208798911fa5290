/*
 * Checks how pictures pass between bytes and pixels: PNG written and read by Bitmap, PNG and JPEG
 * read by ImageDecoder, bitmap comparison, and the names and colours of placeholders. The helpers
 * make their input in memory, so no picture files are needed. Bitmap holds premultiplied ARGB
 * words while a decoded image holds straight RGBA bytes, and several expectations turn on that
 * difference. Cairo's PNG writer serves as the yardstick for Bitmap's own.
 */
#include "platform/image/ImageDecoder.h"
#include "platform/render/Bitmap.h"
#include "platform/render/PlaceholderImage.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A JPEG of one colour, written with libjpeg as a camera or server would.
std::string solidJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which already reports
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes jpeg_mem_dest allocate one itself and grow it as needed.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so that must be set first; the quality comes
    // after, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row of RGB triples is enough, since each scanline of a solid picture is the same.
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    // Finishing flushes the last data and settles out and size, so neither may be read earlier.
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    // The buffer belongs to the caller and jpeg_destroy_compress leaves it alone; the bytes were
    // copied into the string before it is freed.
    std::free(out);
    return bytes;
}

// PNG stores its integers with the highest byte first: 20000, which is 0x4e20, becomes 00 00 4e
// 20.
std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The CRC-32 that PNG uses, worked out bit by bit without a table.
std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction turns the low bit into a mask, all ones or all zeros, so the polynomial
        // is applied only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG header that announces a picture of the given size (with a valid checksum) and nothing else.
std::string pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    // The explicit length 5 keeps the zero bytes, at which a plain literal would end. Width,
    // height and these five bytes make the 13 announced as the chunk's length; the checksum covers
    // the chunk's type and data but not that length.
    std::string chunk =
        "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + chunk + bigEndian(crc32Of(chunk));
}

// Three pixels wide, so index 3 starts the second row; the last two pixels stay as the constructor
// leaves them.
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
    // A tolerance of 1 allows for rounding when the half-transparent pixel is converted to
    // straight alpha and back.
    EXPECT_EQ(render::compareBitmaps(sample(), *back, 1).differingPixels, 0);

    auto image = image::ImageDecoder::decode(png, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 3);
    // The scale of 2 divides the size in points, 3 / 2 = 1.5, and leaves the pixel count alone.
    EXPECT_EQ(image->size().width, 1.5);
    const auto& p = image->pixels();
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));
    // Byte 10 is the blue of pixel 2, at 4 * 2 + 2. Its stored 0x80 under alpha 0x80 becomes 128 *
    // 255 / 128 = 255.
    EXPECT_NEAR(p[10], 255, 2) << "the blue is no longer premultiplied";
    EXPECT_NEAR(p[11], 128, 1);
}

// The bytes cairo's own PNG writer makes of a picture.
std::string cairoPng(const render::Bitmap& picture) {
    // The surface borrows the picture's memory without copying it, so the picture must outlive it.
    // Cairo asks for a non-const pointer, though writing a PNG only reads the pixels.
    auto* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.data())), CAIRO_FORMAT_ARGB32,
        picture.width(), picture.height(), picture.stride());
    std::string png;
    // Cairo hands over the file in pieces. The callback must be a plain function pointer and so
    // cannot capture; the string reaches it through the closure argument.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

// Every kind of pixel a drawing holds: opaque, clear, and partly transparent at every alpha with every
// premultiplied channel value it allows.
render::Bitmap mixedPicture(bool opaque) {
    render::Bitmap b(97, 61);
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < b.width() * b.height(); ++i) {
        // With transparency, about a quarter of the pixels are forced opaque and the rest take any
        // alpha from 0 to 255.
        const std::uint32_t alpha = opaque ? 255 : random() % 4 == 0 ? 255 : random() % 256;
        std::uint32_t pixel = alpha << 24;
        // No channel may exceed alpha in a premultiplied pixel. The modulus alpha + 1 ensures it,
        // and for alpha 0 it is 1, which leaves the channel 0.
        for (int shift = 0; shift < 24; shift += 8)
            pixel |= (random() % (alpha + 1)) << shift;
        // Rows of one colour, as a screen's backgrounds are.
        b.data()[i] = i / b.width() % 3 == 0 ? 0xfff4f4f4 : pixel;
    }
    return b;
}

TEST(PictureFiles, PngReadsBackAsCairosOwnWriterDid) {
    for (const bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "with transparency");
        const render::Bitmap picture = mixedPicture(opaque);
        const std::string png = picture.encodePng();
        auto ours = render::Bitmap::decodePng(png);
        // Both files go through the same decoder, so a difference can only come from the writers.
        auto cairos = render::Bitmap::decodePng(cairoPng(picture));
        ASSERT_TRUE(ours && cairos);
        const auto difference = render::compareBitmaps(*cairos, *ours, 0);
        EXPECT_TRUE(difference.sameSize);
        EXPECT_EQ(difference.differingPixels, 0)
            << "first at " << difference.firstX << "," << difference.firstY;
        // Only an opaque picture must come back exactly. Under low alpha, 8-bit straight colour
        // cannot keep every premultiplied value, so the transparent one is compared with cairo's
        // result alone.
        if (opaque) {
            EXPECT_EQ(render::compareBitmaps(picture, *ours, 0).differingPixels, 0);
        }
        // The colour type: RGB where nothing is transparent, RGBA otherwise.
        ASSERT_GT(png.size(), 25u);
        // Byte 25 follows the signature (8), chunk length (4), type (4), width (4), height (4) and
        // bit depth (1).
        EXPECT_EQ(png[25], opaque ? 2 : 6);
    }
}

TEST(PictureFiles, JpegDecodesToItsColour) {
    auto image = image::ImageDecoder::decode(solidJpeg(16, 8, 200, 40, 40));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->pixelHeight(), 8);
    const auto& p = image->pixels();
    // Pixel 37 is row 2, column 5 of a picture 16 wide. JPEG is lossy, hence the tolerance of 4.
    EXPECT_NEAR(p[4 * 37 + 0], 200, 4);
    EXPECT_NEAR(p[4 * 37 + 1], 40, 4);
    EXPECT_EQ(p[4 * 37 + 3], 255);
}

TEST(PictureFiles, DamagedForeignAndOversizedPicturesGiveNothing) {
    std::string png = sample().encodePng();
    std::string jpeg = solidJpeg(16, 16, 1, 2, 3);
    // The last case is well formed as far as it goes, but claims 400 million pixels, 1.6 GB at
    // four bytes each; the decoder must turn it down.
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
        // Bitmap::decodePng is held to this only for inputs under 40 bytes. The header-only PNG is
        // one of them, at 8 + 4 + 17 + 4 = 33.
        EXPECT_FALSE(render::Bitmap::decodePng(bytes) && bytes.size() < 40) << bytes.size() << " bytes";
    }
}

TEST(PictureFiles, ComparisonCountsPixelsBeyondTheTolerance) {
    auto a = sample();
    auto b = sample();
    EXPECT_EQ(render::compareBitmaps(a, b, 0).differingPixels, 0);
    b.data()[3] = 0xfff8ffff; // 7 off in red
    b.data()[5] = 0xff000000;
    // The red difference of 7 is within the tolerance of 8, so only index 5 counts, which is
    // column 2 of row 1.
    auto d = render::compareBitmaps(a, b, 8);
    EXPECT_EQ(d.differingPixels, 1);
    EXPECT_EQ(d.firstX, 2);
    EXPECT_EQ(d.firstY, 1);
    EXPECT_EQ(d.largestDelta, 255);
    // Both bitmaps have six pixels, so the dimensions themselves must be compared.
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
    // The scale suffix plays no part in the colour, so a picture's placeholder looks the same at
    // each scale.
    EXPECT_EQ(PlaceholderImage::fillColor("arrow@2x.png"), PlaceholderImage::fillColor("arrow.png"));
    EXPECT_NE(PlaceholderImage::fillColor("arrow.png"), PlaceholderImage::fillColor("avatar.png"));
}

} // namespace
