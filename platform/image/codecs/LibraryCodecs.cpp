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

ui::ImagePtr decodePngNow(std::string_view bytes, double scale) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        core::log(std::string("picture: damaged PNG: ") + image.message);
        return nullptr;
    }
    if (static_cast<long>(image.width) * static_cast<long>(image.height) > ImageDecoder::kMaxPixels) {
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

// Reads a JPEG into the caller's buffer. The buffer lives in the caller's frame, so a jump back from
// libjpeg's error handler leaves it in a defined state.
bool readJpeg(std::string_view bytes, std::vector<std::uint8_t>& pixels, int& width, int& height) {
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
    if (static_cast<long>(info.image_width) * static_cast<long>(info.image_height) >
        ImageDecoder::kMaxPixels) {
        jpeg_destroy_decompress(&info);
        core::log("picture: JPEG too large");
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 4;
    pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}

ui::ImagePtr decodeJpegNow(std::string_view bytes, double scale) {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!readJpeg(bytes, pixels, width, height)) return nullptr;
    return ui::Image::fromPixels(width, height, std::move(pixels), scale);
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

std::string encodePngNow(const ui::Image& picture) {
    if (!hasWholePixels(picture)) return {};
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
    std::string encodePng(const ui::Image& picture) override { return encodePngNow(picture); }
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
