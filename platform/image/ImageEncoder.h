#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace image {

// Turns an image of decoded pixels into the bytes of a picture file. An image without pixels gives
// empty bytes; nothing throws.
class ImageEncoder {
public:
    // A PNG with the image's alpha kept.
    static std::string encodePng(const ui::Image& picture);
    // A baseline JPEG at a quality from 0 (smallest) to 1 (best), clamped to that range. JPEG holds no
    // alpha: transparent parts are laid over white.
    static std::string encodeJpeg(const ui::Image& picture, double quality);
};

} // namespace image
