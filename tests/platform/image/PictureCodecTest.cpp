/*
 * Checks the PNG and JPEG encoders against the decoder, and the scaling and circle cut against
 * pixels worked out by hand. The helpers build small RGBA pictures in memory, which go through an
 * encoder and back or through a transform, and single pixels of the result are then read and
 * compared. Lossless results are compared exactly, lossy or blended ones within a tolerance.
 * Results are pointers that may be null, so each test asserts them before reading pixels.
 */
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using Rgba = std::array<std::uint8_t, 4>;

ui::ImagePtr solid(int width, int height, Rgba colour, double scale = 1) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    return ui::Image::fromPixels(width, height, std::move(pixels), scale);
}

Rgba at(const ui::Image& image, int x, int y) {
    // Rows lie one after another, four bytes per pixel: (20, 15) in a picture 40 wide starts at
    // byte (15 * 40 + 20) * 4 = 2480. The point must lie inside the picture, as nothing here
    // checks it.
    const auto* p = &image.pixels()[(static_cast<std::size_t>(y) * image.pixelWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool near(Rgba a, Rgba b, int tolerance) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// Left half one colour, right half another.
ui::ImagePtr halves(int width, int height, Rgba left, Rgba right) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With an odd width the middle column goes to the right: a width of 5 gives 2 columns
            // left and 3 right.
            const Rgba& c = x < width / 2 ? left : right;
            pixels.insert(pixels.end(), c.begin(), c.end());
        }
    return ui::Image::fromPixels(width, height, std::move(pixels));
}

// Pixels of every shade, which compress poorly and show the quality setting.
ui::ImagePtr noise(int width, int height) {
    std::vector<std::uint8_t> pixels;
    // A fixed seed gives the same pixels on every run, so the encoded sizes can be compared
    // repeatably.
    unsigned seed = 7;
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 3; ++c) {
            seed = seed * 1103515245u + 12345u;
            // The higher bits are taken because the lowest bits of such a generator repeat after a
            // few steps.
            pixels.push_back(static_cast<std::uint8_t>(seed >> 16));
        }
        pixels.push_back(255);
    }
    return ui::Image::fromPixels(width, height, std::move(pixels));
}

} // namespace

TEST(PictureCodec, PngKeepsEveryPixelAndItsAlpha) {
    auto picture = halves(6, 3, {255, 0, 0, 255}, {0, 0, 255, 100});
    const std::string png = image::ImageEncoder::encodePng(*picture);
    ASSERT_TRUE(image::ImageDecoder::isPng(png));
    auto back = image::ImageDecoder::decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), picture->pixels());
}

TEST(PictureCodec, JpegDecodesToThePictureAndItsQualityCounts) {
    auto picture = solid(40, 30, {40, 180, 185, 255});
    const std::string jpeg = image::ImageEncoder::encodeJpeg(*picture, 0.5);
    ASSERT_TRUE(image::ImageDecoder::isJpeg(jpeg));
    auto back = image::ImageDecoder::decode(jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 40);
    EXPECT_EQ(back->pixelHeight(), 30);
    // JPEG is lossy, so even a flat colour may come back a few steps off.
    EXPECT_TRUE(near(at(*back, 20, 15), {40, 180, 185, 255}, 4));

    auto busy = noise(64, 64);
    EXPECT_LT(image::ImageEncoder::encodeJpeg(*busy, 0.1).size(),
              image::ImageEncoder::encodeJpeg(*busy, 0.5).size());
    EXPECT_LT(image::ImageEncoder::encodeJpeg(*busy, 0.5).size(),
              image::ImageEncoder::encodeJpeg(*busy, 1).size());
}

TEST(PictureCodec, JpegLaysTransparencyOverWhite) {
    auto back =
        image::ImageDecoder::decode(image::ImageEncoder::encodeJpeg(*solid(16, 16, {0, 0, 0, 0}), 0.9));
    ASSERT_TRUE(back);
    // The source is transparent black; if its alpha were merely dropped, black would come back,
    // not white.
    EXPECT_TRUE(near(at(*back, 8, 8), {255, 255, 255, 255}, 2));
}

TEST(PictureCodec, NothingToEncodeOrTransformGivesNothing) {
    auto named = ui::Image::named("arrow@2x.png");
    // Refusals show as an empty string from the encoder and as a null picture from the transforms.
    EXPECT_TRUE(image::ImageEncoder::encodePng(*named).empty());
    EXPECT_TRUE(image::ImageEncoder::encodeJpeg(*named, 0.5).empty());
    EXPECT_FALSE(image::ImageTransform::scaled(*named, 10, 10));
    EXPECT_FALSE(image::ImageTransform::circleCut(*named, 1, ui::Color::red()));
    auto picture = solid(4, 4, {1, 2, 3, 255});
    // A zero or negative side is refused before it can become a pixel count.
    EXPECT_FALSE(image::ImageTransform::scaled(*picture, 0, 10));
    EXPECT_FALSE(image::ImageTransform::scaled(*picture, 10, -1));
}

TEST(PictureScaling, TakesTheExactSizeWithoutKeepingTheAspect) {
    auto picture = halves(500, 300, {255, 0, 0, 255}, {0, 0, 255, 255});
    auto scaled = image::ImageTransform::scaled(*picture, 250, 250);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixelWidth(), 250);
    EXPECT_EQ(scaled->pixelHeight(), 250);
    EXPECT_EQ(scaled->scale(), 1);
    // The width is halved, so the seam moves from column 250 to 125. Columns 10 and 240 are far
    // from it, so no blending reaches them and the match can be exact.
    EXPECT_TRUE(near(at(*scaled, 10, 125), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(*scaled, 240, 125), {0, 0, 255, 255}, 0));
    // Growing works too.
    auto grown = image::ImageTransform::scaled(*solid(3, 2, {9, 99, 199, 255}), 250, 250);
    ASSERT_TRUE(grown);
    EXPECT_TRUE(near(at(*grown, 0, 0), {9, 99, 199, 255}, 1));
    EXPECT_TRUE(near(at(*grown, 249, 249), {9, 99, 199, 255}, 1));
}

TEST(PictureScaling, ShrinkingAveragesAndTransparentPixelsLendNoColour) {
    // A black and white stripe pattern shrinks to grey, not to one of its stripes.
    std::vector<std::uint8_t> stripes;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t v = x % 2 ? 255 : 0;
            stripes.insert(stripes.end(), {v, v, v, 255});
        }
    auto grey = image::ImageTransform::scaled(*ui::Image::fromPixels(8, 8, stripes), 1, 1);
    ASSERT_TRUE(grey);
    // Half the columns are 0 and half 255, an average of 127.5. The tolerance of 16 leaves room
    // for the filter's weights but not for picking a single stripe.
    EXPECT_TRUE(near(at(*grey, 0, 0), {128, 128, 128, 255}, 16));
    // Red beside fully transparent green: the blend is half-transparent red, no green in it.
    auto mixed = image::ImageTransform::scaled(*halves(2, 1, {255, 0, 0, 255}, {0, 255, 0, 0}), 1, 1);
    ASSERT_TRUE(mixed);
    // Colours are weighted by alpha: red has weight 255 and green 0, so red stays 255 while alpha
    // averages to about 128. Averaging the channels on their own would give a muddy 128, 128, 0.
    EXPECT_TRUE(near(at(*mixed, 0, 0), {255, 0, 0, 128}, 2));
}

TEST(CircleCut, CornersAreClearTheCentreKeptAndTheRimStroked) {
    const Rgba teal = {40, 180, 185, 255};
    auto cut = image::ImageTransform::circleCut(*solid(250, 250, teal), 1, ui::Color::red());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelWidth(), 250);
    EXPECT_EQ(cut->pixelHeight(), 250);
    // Besides the corners, (30, 30) is about 134 pixels from the centre, beyond the radius of
    // about 124, and (0, 125) lies in the inset column at the left.
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}, {30, 30}, {0, 125}})
        EXPECT_EQ(at(*cut, x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(at(*cut, 125, 125), teal);
    EXPECT_EQ(at(*cut, 60, 125), teal);
    // The rim at the top of the inset ellipse is reddish; the inset row above it stays clear.
    const Rgba rim = at(*cut, 125, 1);
    // The teal has more green than red, so more red than green here proves the stroke was drawn,
    // whatever its smoothing at the edge.
    EXPECT_GT(rim[0], rim[1]);
    EXPECT_GT(rim[3], 0);
    EXPECT_EQ(at(*cut, 125, 0)[3], 0);
}

TEST(CircleCut, TheCanvasHasThePicturesPointSize) {
    // A picture of scale 2 is 50 x 40 points: the cut is 50 x 40 pixels, an ellipse.
    auto cut = image::ImageTransform::circleCut(*solid(100, 80, {0, 0, 0, 255}, 2), 0, ui::Color::red());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelWidth(), 50);
    EXPECT_EQ(cut->pixelHeight(), 40);
    EXPECT_EQ(at(*cut, 25, 20), (Rgba{0, 0, 0, 255}));
    // From the centre (25, 20), (23/25)² + (18/20)² is about 1.66, above 1 and so outside the
    // ellipse.
    EXPECT_EQ(at(*cut, 2, 2)[3], 0);
}
