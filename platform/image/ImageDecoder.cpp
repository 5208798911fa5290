#include "platform/image/ImageDecoder.h"

#include "platform/core/Log.h"
#include "platform/image/PictureCodecs.h"

#include <cstring>

namespace image {

bool ImageDecoder::isPng(std::string_view bytes) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool ImageDecoder::isJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
           static_cast<unsigned char>(bytes[1]) == 0xd8 && static_cast<unsigned char>(bytes[2]) == 0xff;
}

ui::ImagePtr ImageDecoder::decode(std::string_view bytes, double scale) {
    if (scale <= 0) scale = 1;
    if (isPng(bytes) || isJpeg(bytes)) {
        PictureCodecs* codecs = PictureCodecs::shared();
        if (!codecs) return nullptr;
        return isPng(bytes) ? codecs->decodePng(bytes, scale) : codecs->decodeJpeg(bytes, scale);
    }
    core::log("picture: neither PNG nor JPEG (" + std::to_string(bytes.size()) + " bytes)");
    return nullptr;
}

} // namespace image
