#pragma once

#include "platform/image/ImageEncoder.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace image {

// Takes a picture's rows as they are decoded, top to bottom, each as RGBA.
class RowReader {
public:
    virtual ~RowReader() = default;
    // The picture's size, before any row; false: no rows are wanted.
    virtual bool begin(int width, int height) = 0;
    virtual void row(int y, const std::uint8_t* rgba) = 0;
};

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
    // Decode a picture of that format row by row into the reader, holding a row or so at a time
    // (a PNG of 16-bit channels, interlaced or with its own gamma is decoded whole first, as
    // decodePng does); the rows are the pixels decodePng and decodeJpeg give. False when the bytes
    // are no whole picture or one larger than ImageDecoder::kMaxPixels.
    virtual bool readPngRows(std::string_view bytes, RowReader& reader) = 0;
    virtual bool readJpegRows(std::string_view bytes, RowReader& reader) = 0;
    virtual std::string encodePng(const ui::Image& picture, PngCompression compression) = 0;
    virtual std::string encodeJpeg(const ui::Image& picture, double quality) = 0;
};

// Opens the codecs. A program links one of two definitions: the codecs' own (platform/image/codecs,
// linked by the tests, benchmarks and fuzz targets through veltaro_image), or the shell's, which loads
// them from a module beside the executable.
PictureCodecs* openPictureCodecs();

} // namespace image
