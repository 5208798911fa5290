#pragma once

#include "platform/ui/Image.h"

#include <string>
#include <string_view>

namespace image {

// The PNG and JPEG codecs behind ImageDecoder and ImageEncoder (libpng and libjpeg). A start that
// decodes no picture needs neither, so they are opened the first time a picture is decoded or encoded
// (through openPictureCodecs) and kept until the process ends.
class PictureCodecs {
public:
    virtual ~PictureCodecs() = default;

    // The codecs of the process, opened the first time; nullptr when they cannot be opened (logged
    // once): no picture is then decoded or encoded.
    static PictureCodecs* shared();

    // As ImageDecoder::decode and ImageEncoder's operations, for bytes of that format.
    virtual ui::ImagePtr decodePng(std::string_view bytes, double scale) = 0;
    virtual ui::ImagePtr decodeJpeg(std::string_view bytes, double scale) = 0;
    virtual std::string encodePng(const ui::Image& picture) = 0;
    virtual std::string encodeJpeg(const ui::Image& picture, double quality) = 0;
};

// Opens the codecs. A program links one of two definitions: the codecs' own (platform/image/codecs,
// linked by the tests, benchmarks and fuzz targets through veltaro_image), or the shell's, which loads
// them from a module beside the executable.
PictureCodecs* openPictureCodecs();

} // namespace image
