#include "platform/image/ImageTransform.h"

#include "platform/image/CodecSupport.h"
#include "platform/image/RowScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace image {

namespace {

using detail::hasWholePixels;

// The picture drawn into width x height pixels, as premultiplied channels.
detail::RowScaler drawnInto(const ui::Image& picture, int width, int height) {
    detail::RowScaler scaler(picture.pixelWidth(), picture.pixelHeight(), width, height);
    const auto rowBytes = static_cast<std::size_t>(picture.pixelWidth()) * 4;
    for (int y = 0; y < picture.pixelHeight(); ++y)
        scaler.addRow(picture.pixels().data() + rowBytes * static_cast<std::size_t>(y));
    return scaler;
}

// How much of pixel (x, y) lies inside the ellipse of centre (cx, cy) and radii rx, ry, from a grid
// of samples. Only a pixel the rim crosses is sampled: one whose corners all lie inside is wholly
// inside (the ellipse is convex), and one whose nearest point to the centre lies outside is wholly
// outside, as every sample would find.
double ellipseCoverage(int x, int y, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return 0;
    const double left = (x - cx) / rx, right = (x + 1 - cx) / rx;
    const double top = (y - cy) / ry, bottom = (y + 1 - cy) / ry;
    const double nearX = std::clamp(0.0, left, right), nearY = std::clamp(0.0, top, bottom);
    if (nearX * nearX + nearY * nearY > 1) return 0;
    const double farX = std::max(left * left, right * right), farY = std::max(top * top, bottom * bottom);
    if (farX + farY <= 1) return 1;
    constexpr int kSamples = 4;
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const double px = x + (sx + 0.5) / kSamples - cx;
            const double py = y + (sy + 0.5) / kSamples - cy;
            if ((px * px) / (rx * rx) + (py * py) / (ry * ry) <= 1) ++inside;
        }
    return static_cast<double>(inside) / (kSamples * kSamples);
}

} // namespace

ui::ImagePtr ImageTransform::scaled(const ui::Image& picture, int width, int height) {
    if (!hasWholePixels(picture) || width < 1 || height < 1) return nullptr;
    return ui::Image::fromPixels(width, height, drawnInto(picture, width, height).pixels());
}

ui::ImagePtr ImageTransform::circleCut(const ui::Image& picture, double inset, ui::Color stroke) {
    if (!hasWholePixels(picture)) return nullptr;
    const int width = static_cast<int>(std::lround(picture.size().width));
    const int height = static_cast<int>(std::lround(picture.size().height));
    if (width < 1 || height < 1 || !(inset >= 0)) return nullptr;
    const int innerWidth = static_cast<int>(std::lround(width - 2 * inset));
    const int innerHeight = static_cast<int>(std::lround(height - 2 * inset));
    if (innerWidth < 1 || innerHeight < 1)
        return ui::Image::fromPixels(width, height,
                                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4));
    const auto scaler = drawnInto(picture, innerWidth, innerHeight);
    const std::vector<double>& drawn = scaler.premultiplied();
    const int offset = static_cast<int>(std::lround(inset));
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const double rx = (width - 2 * inset) / 2;
    const double ry = (height - 2 * inset) / 2;
    const double strokeRed = std::clamp(stroke.r, 0.0, 1.0) * 255;
    const double strokeGreen = std::clamp(stroke.g, 0.0, 1.0) * 255;
    const double strokeBlue = std::clamp(stroke.b, 0.0, 1.0) * 255;
    const double strokeAlpha = std::clamp(stroke.a, 0.0, 1.0);
    // Each pixel is made in premultiplied channels and written out straight; outside the ellipse the
    // canvas stays clear.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double inside = ellipseCoverage(x, y, cx, cy, rx, ry);
            if (inside <= 0) continue;
            std::uint8_t* pixel = &canvas[(static_cast<std::size_t>(y) * width + x) * 4];
            double out[4] = {0, 0, 0, 0};
            const int ix = x - offset;
            const int iy = y - offset;
            if (ix >= 0 && iy >= 0 && ix < innerWidth && iy < innerHeight) {
                const double* in = &drawn[(static_cast<std::size_t>(iy) * innerWidth + ix) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] = in[ch] * inside;
            }
            // The line is centred on the ellipse, so only its inner half survives the clip.
            const double ring = (inside - ellipseCoverage(x, y, cx, cy, rx - 0.5, ry - 0.5)) * strokeAlpha;
            if (ring > 0) {
                out[0] = strokeRed * ring + out[0] * (1 - ring);
                out[1] = strokeGreen * ring + out[1] * (1 - ring);
                out[2] = strokeBlue * ring + out[2] * (1 - ring);
                out[3] = 255 * ring + out[3] * (1 - ring);
            }
            detail::straightPixel(out, pixel);
        }
    return ui::Image::fromPixels(width, height, std::move(canvas));
}

} // namespace image
