/*
 * Passes each picture to the shared codecs and returns the bytes they make; when the codecs are
 * unavailable the result is an empty string, not an error.
 */
#include "platform/image/ImageEncoder.h"

#include "platform/image/PictureCodecs.h"

namespace image {

std::string ImageEncoder::encodePng(const ui::Image& picture, PngCompression compression) {
    PictureCodecs* codecs = PictureCodecs::shared();
    return codecs ? codecs->encodePng(picture, compression) : std::string();
}

std::string ImageEncoder::encodeJpeg(const ui::Image& picture, double quality) {
    PictureCodecs* codecs = PictureCodecs::shared();
    return codecs ? codecs->encodeJpeg(picture, quality) : std::string();
}

} // namespace image
