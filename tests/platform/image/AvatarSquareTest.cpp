// The avatar made from a picked picture: its centred square drawn into 250 x 250 pixels, the round cut
// shown on screen and the JPEG sent. The pictures a person sees and the bytes the site receives are
// pinned, so that the way they are made can change without changing them.
#include "platform/core/ParamText.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageTransform.h"
#include "platform/ui/ImagePickerController.h"

#include <gtest/gtest.h>

#include <png.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// The heap's bytes, counted, so that a test can tell the most that were live at once. Under the address
// sanitizer its allocator reports every block, those of the decoding libraries (malloc) too; otherwise
// the blocks handed out through new are counted.
namespace {
std::atomic<std::int64_t> g_liveBytes{0};
std::atomic<std::int64_t> g_peakBytes{0};

void counted(std::int64_t change) {
    const std::int64_t live = g_liveBytes += change;
    for (std::int64_t peak = g_peakBytes; live > peak && !g_peakBytes.compare_exchange_weak(peak, live);) {
    }
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                              void (*freed)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}

namespace {
// The sanitizer tells of a block before it is freed, when its size can still be asked.
[[maybe_unused]] const int g_hooks = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t size) { counted(static_cast<std::int64_t>(size)); },
    [](const volatile void* block) {
        counted(-static_cast<std::int64_t>(__sanitizer_get_allocated_size(block)));
    });
} // namespace
#else
namespace {
// Each block starts with its size, kept in a slot as aligned as any allocation.
constexpr std::size_t kSizeSlot = alignof(std::max_align_t);
} // namespace

void* operator new(std::size_t size) {
    auto* block = static_cast<char*>(std::malloc(size + kSizeSlot));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    counted(static_cast<std::int64_t>(size));
    return block + kSizeSlot;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* pointer) noexcept {
    if (!pointer) return;
    auto* block = static_cast<char*>(pointer) - kSizeSlot;
    counted(-static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)));
    std::free(block);
}
void operator delete[](void* pointer) noexcept {
    operator delete(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}
#endif

namespace {

constexpr int kSide = 250;

// A photo-like picture: smooth gradients, a disc and some grain, with an alpha ramp when asked.
std::vector<std::uint8_t> photoPixels(int width, int height, bool alpha) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    unsigned seed = 11;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = static_cast<int>((seed >> 16) % 9) - 4;
            const double dx = x - width * 0.6, dy = y - height * 0.4;
            const bool disc = dx * dx + dy * dy < (width * width) / 16.0;
            auto channel = [&](double value) {
                return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + grain, 0, 255));
            };
            pixels.push_back(channel(disc ? 230 : 255.0 * x / width));
            pixels.push_back(channel(disc ? 60 : 255.0 * y / height));
            pixels.push_back(channel(disc ? 40 : 128 + 100 * std::sin(x * 0.05)));
            pixels.push_back(alpha ? static_cast<std::uint8_t>(255 * (x + y) / (width + height)) : 255);
        }
    return pixels;
}

std::string photoJpeg(int width, int height) {
    return image::ImageEncoder::encodeJpeg(
        *ui::Image::fromPixels(width, height, photoPixels(width, height, false)), 0.9);
}

std::string photoPng(int width, int height) {
    return image::ImageEncoder::encodePng(
        *ui::Image::fromPixels(width, height, photoPixels(width, height, true)));
}

std::string digest(const std::vector<std::uint8_t>& pixels) {
    return core::md5Hex(std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}

// The square as the avatar screen made it from a decoded picture: the picker's centred square, scaled.
ui::ImagePtr squareOfDecoded(std::string_view bytes) {
    const auto picked = image::ImageDecoder::decode(bytes);
    return picked ? image::ImageTransform::scaled(*ui::ImagePickerController::centredSquare(picked), kSide,
                                                  kSide)
                  : nullptr;
}

TEST(AvatarSquare, ThePreviewAndTheUploadedJpegKeepTheirPixelsAndBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* square;  // the 250 x 250 pixels
        const char* preview; // the round cut shown on screen
        const char* upload;  // the JPEG sent
    };
    for (const auto& c : {Case{"wide JPEG", photoJpeg(640, 480), "FB2E389B29C32A97C147DB90A3F59781",
                               "E9AA8CCEB1E460558378C7287A5C070D", "D82606044C36AEE806E9365B39B7076B"},
                          Case{"tall PNG with alpha", photoPng(300, 520), "0B5155317C336E4A4D745D9DA8577A97",
                               "5B256B91CDDF3900A18B9400A632F35C", "D9048A71EF30BB5B463B709918AEA710"}}) {
        SCOPED_TRACE(c.name);
        const auto square = squareOfDecoded(c.bytes);
        ASSERT_TRUE(square);
        const auto preview = image::ImageTransform::circleCut(*square, 1, ui::Color::red());
        ASSERT_TRUE(preview);
        EXPECT_EQ(digest(square->pixels()), c.square);
        EXPECT_EQ(digest(preview->pixels()), c.preview);
        EXPECT_EQ(core::md5Hex(image::ImageEncoder::encodeJpeg(*square, 0.5)), c.upload);
    }
}

// Pictures of every kind a PNG or a JPEG can hold, as the picker may be handed them.
// Pictures of every kind a PNG can hold, as the picker may be handed them: the photo read back in the
// format and written in it.
std::string pngOf(int width, int height, png_uint_32 format, bool sRGB = false) {
    const auto rgba = photoPixels(width, height, true);
    std::string whole = image::ImageEncoder::encodePng(*ui::Image::fromPixels(width, height, rgba));
    png_image reread{};
    reread.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&reread, whole.data(), whole.size())) return {};
    reread.format = format;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(reread));
    std::vector<std::uint8_t> colourMap(256 * 4 * 2);
    const png_color white{255, 255, 255}; // under the alpha of a format without it
    if (!png_image_finish_read(&reread, &white, pixels.data(), 0, colourMap.data())) return {};
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = reread.width;
    out.height = reread.height;
    out.format = format;
    out.colormap_entries = reread.colormap_entries;
    out.flags = sRGB ? 0 : PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&out, nullptr, &size, 0, pixels.data(), 0, colourMap.data());
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&out, bytes.data(), &size, 0, pixels.data(), 0, colourMap.data()))
        return {};
    bytes.resize(size);
    return bytes;
}

TEST(AvatarSquare, DecodedRowByRowItIsTheSquareOfTheDecodedPicture) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const auto& c : {Case{"wide JPEG", photoJpeg(500, 300)}, Case{"tall JPEG", photoJpeg(257, 611)},
                          Case{"JPEG smaller than the square", photoJpeg(120, 90)},
                          Case{"JPEG one row high", photoJpeg(400, 1)}, Case{"RGBA PNG", photoPng(333, 280)},
                          Case{"RGB PNG", pngOf(280, 333, PNG_FORMAT_RGB)},
                          Case{"grey PNG", pngOf(300, 260, PNG_FORMAT_GRAY)},
                          Case{"grey PNG with alpha", pngOf(260, 300, PNG_FORMAT_GA)},
                          Case{"PNG of a palette with alpha", pngOf(310, 290, PNG_FORMAT_RGBA_COLORMAP)},
                          Case{"PNG of a palette", pngOf(290, 310, PNG_FORMAT_RGB_COLORMAP)},
                          Case{"PNG of 16-bit channels", pngOf(300, 300, PNG_FORMAT_LINEAR_RGB_ALPHA)},
                          Case{"PNG marked sRGB", pngOf(270, 250, PNG_FORMAT_RGB, true)}}) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const auto expected = squareOfDecoded(c.bytes);
        const auto square = image::ImageDecoder::decodeCentredSquare(c.bytes, kSide);
        ASSERT_TRUE(expected && square);
        EXPECT_EQ(square->pixelWidth(), kSide);
        EXPECT_EQ(square->pixelHeight(), kSide);
        EXPECT_TRUE(square->pixels() == expected->pixels());
    }
    // What decode refuses gives nothing here too; a JPEG that ends early is read to where it ends by
    // both.
    const std::string jpeg = photoJpeg(300, 200);
    EXPECT_TRUE(image::ImageDecoder::decodeCentredSquare(jpeg.substr(0, jpeg.size() / 2), kSide));
    for (const std::string& bytes :
         {jpeg.substr(0, 200), photoPng(200, 300).substr(0, 900), std::string("GIF89a"), std::string()}) {
        EXPECT_FALSE(image::ImageDecoder::decode(bytes));
        EXPECT_FALSE(image::ImageDecoder::decodeCentredSquare(bytes, kSide));
    }
}

TEST(AvatarSquare, APhotoIsMadeIntoTheSquareWithoutHoldingThePhoto) {
    const int width = 1200, height = 900, side = 100;
    for (const std::string& bytes : {photoJpeg(width, height), photoPng(height, width)}) {
        const std::int64_t before = g_liveBytes;
        g_peakBytes = before;
        const auto square = image::ImageDecoder::decodeCentredSquare(bytes, side);
        ASSERT_TRUE(square);
        const std::int64_t peak = g_peakBytes - before;
        // The square, as reals while it is drawn, and a few rows: less than a byte per pixel of the
        // photo, which whole would take four.
        EXPECT_LT(peak, static_cast<std::int64_t>(width) * height) << peak << " bytes at the most";
    }
}

} // namespace
