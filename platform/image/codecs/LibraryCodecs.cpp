// The picture codecs: PNG through libpng, JPEG through libjpeg. Programs link them through
// veltaro_image; the shell loads them as a module (veltaro-pictures.so) the first time a picture is
// decoded or encoded.
#include "platform/core/Log.h"
#include "platform/image/CodecSupport.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PictureCodecs.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace image {

namespace {

using detail::hasWholePixels;
using detail::JpegError;

bool tooLarge(long width, long height) {
    return width * height > ImageDecoder::kMaxPixels;
}

ui::ImagePtr decodePngNow(std::string_view bytes, double scale) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        core::log(std::string("picture: damaged PNG: ") + image.message);
        return nullptr;
    }
    if (tooLarge(image.width, image.height)) {
        png_image_free(&image);
        core::log("picture: PNG too large");
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        core::log(std::string("picture: damaged PNG: ") + image.message);
        png_image_free(&image);
        return nullptr;
    }
    return ui::Image::fromPixels(static_cast<int>(image.width), static_cast<int>(image.height),
                                 std::move(pixels), scale);
}

// A whole picture, row by row into one buffer of the caller's.
class WholePicture final : public RowReader {
public:
    explicit WholePicture(std::vector<std::uint8_t>& pixels) : m_pixels(pixels) {}
    bool begin(int width, int height) override {
        m_width = width;
        m_height = height;
        m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        return true;
    }
    void row(int y, const std::uint8_t* rgba) override {
        const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
        std::memcpy(m_pixels.data() + rowBytes * static_cast<std::size_t>(y), rgba, rowBytes);
    }
    ui::ImagePtr image(double scale) {
        return ui::Image::fromPixels(m_width, m_height, std::move(m_pixels), scale);
    }

private:
    std::vector<std::uint8_t>& m_pixels;
    int m_width = 0;
    int m_height = 0;
};

// Reads a JPEG row by row through the caller's row buffer. The buffer lives in the caller's frame, so
// a jump back from libjpeg's error handler leaves it in a defined state.
bool readJpeg(std::string_view bytes, RowReader& reader, std::vector<std::uint8_t>& row) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = detail::quietJpegErrors(error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        core::log("picture: damaged JPEG");
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (tooLarge(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        core::log("picture: JPEG too large");
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (reader.begin(static_cast<int>(info.output_width), static_cast<int>(info.output_height))) {
        row.resize(static_cast<std::size_t>(info.output_width) * 4);
        while (info.output_scanline < info.output_height) {
            const auto y = static_cast<int>(info.output_scanline);
            JSAMPROW rows = row.data();
            jpeg_read_scanlines(&info, &rows, 1);
            reader.row(y, row.data());
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

ui::ImagePtr decodeJpegNow(std::string_view bytes, double scale) {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> row;
    WholePicture whole(pixels);
    if (!readJpeg(bytes, whole, row)) return nullptr;
    return whole.image(scale);
}

struct PngSource {
    std::string_view bytes;
    std::size_t at = 0;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

void pngErrorExit(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

enum class PngRows { Read, Damaged, NotPlain };

// The gamma of sRGB as a PNG file gives it, and as libpng takes a file without one to have.
constexpr png_fixed_point kSrgbGamma = 45455;

// Reads a PNG of at most 8 bits a channel, not interlaced and in sRGB's gamma row by row:
// for those the simplified reader of decodePngNow only widens the pixels to RGBA, which this does too.
// Anything else is not plain and left to it. The row buffer lives in the caller's frame (see
// readJpeg).
PngRows readPlainPng(std::string_view bytes, RowReader& reader, std::vector<std::uint8_t>& row) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorExit, pngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PngRows::Damaged;
    }
    PngSource source{bytes};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        core::log("picture: damaged PNG");
        return PngRows::Damaged;
    }
    png_set_read_fn(png, &source, readPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // A gamma other than sRGB's would be corrected by the simplified reader; an ICC profile is left to
    // it too.
    png_fixed_point gamma = kSrgbGamma;
    png_get_gAMA_fixed(png, info, &gamma);
    const bool plain = png_get_bit_depth(png, info) <= 8 &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && gamma == kSrgbGamma &&
                       !png_get_valid(png, info, PNG_INFO_iCCP);
    if (!plain || tooLarge(width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRows::NotPlain;
    }
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngRows::NotPlain;
    }
    if (reader.begin(static_cast<int>(width), static_cast<int>(height))) {
        row.resize(static_cast<std::size_t>(width) * 4);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            reader.row(static_cast<int>(y), row.data());
        }
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return PngRows::Read;
}

bool readPngRowsNow(std::string_view bytes, RowReader& reader) {
    std::vector<std::uint8_t> row;
    switch (readPlainPng(bytes, reader, row)) {
    case PngRows::Read:
        return true;
    case PngRows::Damaged:
        return false;
    case PngRows::NotPlain:
        break;
    }
    const auto whole = decodePngNow(bytes, 1);
    if (!whole) return false;
    if (!reader.begin(whole->pixelWidth(), whole->pixelHeight())) return true;
    const auto rowBytes = static_cast<std::size_t>(whole->pixelWidth()) * 4;
    for (int y = 0; y < whole->pixelHeight(); ++y)
        reader.row(y, whole->pixels().data() + rowBytes * static_cast<std::size_t>(y));
    return true;
}

bool readJpegRowsNow(std::string_view bytes, RowReader& reader) {
    std::vector<std::uint8_t> row;
    return readJpeg(bytes, reader, row);
}

using detail::hasWholePixels;
using detail::JpegError;

// Writes rgb rows (three bytes a pixel) as a JPEG into the caller's string. The output buffer belongs
// to libjpeg until the end; after a jump back it is freed here.
bool writeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, int quality, std::string& out) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = detail::quietJpegErrors(error);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(rgb.data()) + rowBytes * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return true;
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// zlib's fastest level, every row filtered by the one above (what a screen's flat areas and text
// compress best by at that level, for the least work) and no alpha channel where nothing is transparent.
std::string encodePngFast(const ui::Image& picture) {
    const std::vector<std::uint8_t>& rgba = picture.pixels();
    bool opaque = true;
    for (std::size_t i = 3; opaque && i < rgba.size(); i += 4)
        opaque = rgba[i] == 0xff;
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngErrorExit, pngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        core::log("picture: cannot encode PNG: out of memory");
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        core::log("picture: cannot encode PNG");
        return {};
    }
    png_set_write_fn(png, &bytes, appendPngBytes, flushNothing);
    const auto width = static_cast<png_uint_32>(picture.pixelWidth());
    const auto height = static_cast<png_uint_32>(picture.pixelHeight());
    png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    // An opaque picture's rows lose their alpha bytes on the way out.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, rgba.data() + rowBytes * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string encodePngNow(const ui::Image& picture, PngCompression compression) {
    if (!hasWholePixels(picture)) return {};
    if (compression == PngCompression::Fast) return encodePngFast(picture);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.pixelWidth());
    image.height = static_cast<png_uint_32>(picture.pixelHeight());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels().data(), 0, nullptr)) {
        core::log(std::string("picture: cannot encode PNG: ") + image.message);
        return {};
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels().data(), 0, nullptr)) {
        core::log(std::string("picture: cannot encode PNG: ") + image.message);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

std::string encodeJpegNow(const ui::Image& picture, double quality) {
    if (!hasWholePixels(picture)) return {};
    if (!(quality >= 0)) quality = 0; // NaN too
    const int libjpegQuality =
        std::clamp(static_cast<int>(std::lround(std::min(quality, 1.0) * 100)), 1, 100);
    const std::vector<std::uint8_t>& rgba = picture.pixels();
    std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
    for (std::size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
        const unsigned alpha = rgba[i + 3];
        for (int c = 0; c < 3; ++c)
            rgb[o + c] = static_cast<std::uint8_t>((rgba[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    std::string bytes;
    if (!writeJpeg(rgb, picture.pixelWidth(), picture.pixelHeight(), libjpegQuality, bytes)) {
        core::log("picture: cannot encode JPEG");
        return {};
    }
    return bytes;
}

class LibraryCodecs final : public PictureCodecs {
public:
    ui::ImagePtr decodePng(std::string_view bytes, double scale) override {
        return decodePngNow(bytes, scale);
    }
    ui::ImagePtr decodeJpeg(std::string_view bytes, double scale) override {
        return decodeJpegNow(bytes, scale);
    }
    bool readPngRows(std::string_view bytes, RowReader& reader) override {
        return readPngRowsNow(bytes, reader);
    }
    bool readJpegRows(std::string_view bytes, RowReader& reader) override {
        return readJpegRowsNow(bytes, reader);
    }
    std::string encodePng(const ui::Image& picture, PngCompression compression) override {
        return encodePngNow(picture, compression);
    }
    std::string encodeJpeg(const ui::Image& picture, double quality) override {
        return encodeJpegNow(picture, quality);
    }
};

} // namespace

} // namespace image

// The module's entry point.
extern "C" image::PictureCodecs* veltaroPictureCodecs() {
    static image::LibraryCodecs codecs;
    return &codecs;
}

// The codecs linked into the program itself.
image::PictureCodecs* image::openPictureCodecs() {
    return veltaroPictureCodecs();
}
