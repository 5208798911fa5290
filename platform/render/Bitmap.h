#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// A picture in device pixels: 32-bit premultiplied ARGB in native byte order, rows without padding
// (the layout cairo draws into).
class Bitmap {
public:
    Bitmap() = default;
    // A transparent picture; sizes below one give an empty one.
    Bitmap(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_pixels.empty(); }
    std::uint32_t pixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    std::uint32_t* data() { return m_pixels.data(); }
    const std::uint32_t* data() const { return m_pixels.data(); }
    int stride() const { return m_width * 4; }

    // The picture as PNG bytes, compressed for speed (image::PngCompression::Fast); empty when it cannot
    // be encoded.
    std::string encodePng() const;
    // Writes the PNG atomically (flushed to the disk only when it replaces a file); false with a message
    // when it cannot.
    bool writePng(const std::string& path, std::string* error = nullptr) const;
    // A PNG of any colour type read back; nothing when the bytes are not a PNG.
    static std::optional<Bitmap> decodePng(std::string_view bytes);
    static std::optional<Bitmap> readPng(const std::string& path);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// How far two pictures are apart: pixels whose channels differ by more than the tolerance, and the
// largest difference of any channel.
struct BitmapDifference {
    bool sameSize = false;
    long differingPixels = 0;
    int largestDelta = 0;
    // The first differing pixel, for messages.
    int firstX = -1;
    int firstY = -1;
};
BitmapDifference compareBitmaps(const Bitmap& a, const Bitmap& b, int tolerance = 0);

} // namespace render
