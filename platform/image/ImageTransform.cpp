#include "platform/image/ImageTransform.h"

#include "platform/image/CodecSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace image {

namespace {

using detail::hasWholePixels;

// Premultiplied channels as reals, so that averaging does not bleed the colour of transparent pixels.
std::vector<double> premultiplied(const ui::Image& picture) {
    const auto& rgba = picture.pixels();
    std::vector<double> out(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const double alpha = rgba[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c)
            out[i + c] = rgba[i + c] * alpha;
        out[i + 3] = rgba[i + 3];
    }
    return out;
}

std::vector<std::uint8_t> straight(const std::vector<double>& premul) {
    std::vector<std::uint8_t> out(premul.size());
    for (std::size_t i = 0; i < premul.size(); i += 4) {
        const double alpha = std::clamp(premul[i + 3], 0.0, 255.0);
        out[i + 3] = static_cast<std::uint8_t>(std::lround(alpha));
        for (int c = 0; c < 3; ++c) {
            const double value = alpha > 0 ? premul[i + c] * 255.0 / alpha : 0;
            out[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
        }
    }
    return out;
}

// The weights by which the source pixels along one axis make each destination pixel: a tent filter
// as wide as one source pixel when growing and as wide as the pixels covered when shrinking.
struct Contribution {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Contribution> contributions(int source, int destination) {
    const double ratio = static_cast<double>(source) / destination;
    const double support = std::max(1.0, ratio);
    std::vector<Contribution> out(static_cast<std::size_t>(destination));
    for (int d = 0; d < destination; ++d) {
        const double centre = (d + 0.5) * ratio - 0.5;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(source - 1, static_cast<int>(std::ceil(centre + support)));
        Contribution& c = out[static_cast<std::size_t>(d)];
        c.first = first;
        double total = 0;
        for (int s = first; s <= last; ++s) {
            const double w = std::max(0.0, 1.0 - std::abs(s - centre) / support);
            c.weights.push_back(w);
            total += w;
        }
        if (total <= 0) { // a destination pixel between source pixels: take the nearest
            c.weights.assign(c.weights.size(), 0);
            const int nearest = std::clamp(static_cast<int>(std::lround(centre)), first, last);
            c.weights[static_cast<std::size_t>(nearest - first)] = 1;
            total = 1;
        }
        for (double& w : c.weights)
            w /= total;
    }
    return out;
}

std::vector<double> resample(const std::vector<double>& source, int sourceWidth, int sourceHeight, int width,
                             int height) {
    // Rows first, then columns.
    const auto across = contributions(sourceWidth, width);
    std::vector<double> wide(static_cast<std::size_t>(width) * sourceHeight * 4);
    for (int y = 0; y < sourceHeight; ++y)
        for (int x = 0; x < width; ++x) {
            const Contribution& c = across[static_cast<std::size_t>(x)];
            double* out = &wide[(static_cast<std::size_t>(y) * width + x) * 4];
            for (std::size_t k = 0; k < c.weights.size(); ++k) {
                const double* in = &source[(static_cast<std::size_t>(y) * sourceWidth + c.first + k) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] += in[ch] * c.weights[k];
            }
        }
    const auto down = contributions(sourceHeight, height);
    std::vector<double> result(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const Contribution& c = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            double* out = &result[(static_cast<std::size_t>(y) * width + x) * 4];
            for (std::size_t k = 0; k < c.weights.size(); ++k) {
                const double* in = &wide[((c.first + k) * static_cast<std::size_t>(width) + x) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] += in[ch] * c.weights[k];
            }
        }
    }
    return result;
}

// How much of pixel (x, y) lies inside the ellipse of centre (cx, cy) and radii rx, ry, from a grid
// of samples.
double ellipseCoverage(int x, int y, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return 0;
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
    const auto pixels =
        resample(premultiplied(picture), picture.pixelWidth(), picture.pixelHeight(), width, height);
    return ui::Image::fromPixels(width, height, straight(pixels));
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
    const auto drawn = resample(premultiplied(picture), picture.pixelWidth(), picture.pixelHeight(),
                                innerWidth, innerHeight);
    const int offset = static_cast<int>(std::lround(inset));
    const double cx = width / 2.0;
    const double cy = height / 2.0;
    const double rx = (width - 2 * inset) / 2;
    const double ry = (height - 2 * inset) / 2;
    const double strokeRed = std::clamp(stroke.r, 0.0, 1.0) * 255;
    const double strokeGreen = std::clamp(stroke.g, 0.0, 1.0) * 255;
    const double strokeBlue = std::clamp(stroke.b, 0.0, 1.0) * 255;
    const double strokeAlpha = std::clamp(stroke.a, 0.0, 1.0);
    std::vector<double> canvas(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double inside = ellipseCoverage(x, y, cx, cy, rx, ry);
            if (inside <= 0) continue;
            double* out = &canvas[(static_cast<std::size_t>(y) * width + x) * 4];
            const int ix = x - offset;
            const int iy = y - offset;
            if (ix >= 0 && iy >= 0 && ix < innerWidth && iy < innerHeight) {
                const double* in = &drawn[(static_cast<std::size_t>(iy) * innerWidth + ix) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] = in[ch] * inside;
            }
            // The line is centred on the ellipse, so only its inner half survives the clip.
            const double ring = (inside - ellipseCoverage(x, y, cx, cy, rx - 0.5, ry - 0.5)) * strokeAlpha;
            if (ring <= 0) continue;
            out[0] = strokeRed * ring + out[0] * (1 - ring);
            out[1] = strokeGreen * ring + out[1] * (1 - ring);
            out[2] = strokeBlue * ring + out[2] * (1 - ring);
            out[3] = 255 * ring + out[3] * (1 - ring);
        }
    return ui::Image::fromPixels(width, height, straight(canvas));
}

} // namespace image
