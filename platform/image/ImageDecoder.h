#pragma once

#include "platform/ui/Image.h"

#include <string_view>

namespace image {

// Turns the bytes of a picture (fetched from the network or read from a file; PNG or JPEG, told apart
// by their signature)
// into an image of decoded pixels. Anything else, a damaged file or a picture larger than
// kMaxPixels gives nothing; it never throws.
class ImageDecoder {
public:
    static constexpr long kMaxPixels = 4096L * 4096L;

    static ui::ImagePtr decode(std::string_view bytes, double scale = 1);
    // The centred square of the picture (as wide as its shorter side) drawn into side x side pixels:
    // the pixels ImageTransform::scaled gives for that square of the decoded picture, made while the
    // picture is decoded a row at a time, so that a large photo never lies whole in memory. Nothing
    // for what decode refuses.
    static ui::ImagePtr decodeCentredSquare(std::string_view bytes, int side);
    static bool isPng(std::string_view bytes);
    static bool isJpeg(std::string_view bytes);
};

} // namespace image
