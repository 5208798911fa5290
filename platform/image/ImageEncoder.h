#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace image {

// How hard a PNG is compressed; the pixels are the same either way.
enum class PngCompression {
    // libpng's defaults: the smallest file, for pictures that are kept or sent.
    Small,
    // zlib's fastest level over rows filtered by the row above, and three channels where every pixel is
    // opaque: six times quicker than Small and some 15 % larger, for pictures written often and looked
    // at once (the pictures of the screen).
    Fast,
};

// Turns an image of decoded pixels into the bytes of a picture file. An image without pixels gives
// empty bytes; nothing throws.
class ImageEncoder {
public:
    // A PNG with the image's alpha kept.
    static std::string encodePng(const ui::Image& picture,
                                 PngCompression compression = PngCompression::Small);
    // A baseline JPEG at a quality from 0 (smallest) to 1 (best), clamped to that range. JPEG holds no
    // alpha: transparent parts are laid over white.
    static std::string encodeJpeg(const ui::Image& picture, double quality);
};

} // namespace image
