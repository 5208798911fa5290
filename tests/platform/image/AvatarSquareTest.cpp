// The avatar made from a picked picture: its centred square drawn into 250 x 250 pixels, the round cut
// shown on screen and the JPEG sent. The pictures a person sees and the bytes the site receives are
// pinned, so that the way they are made can change without changing them.
#include "platform/core/ParamText.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageTransform.h"
#include "platform/ui/ImagePickerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

} // namespace
