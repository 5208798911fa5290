#include "platform/image/ImageEncoder.h"

#include "platform/core/Log.h"
#include "platform/image/CodecSupport.h"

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

} // namespace

std::string ImageEncoder::encodePng(const ui::Image& picture) {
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

std::string ImageEncoder::encodeJpeg(const ui::Image& picture, double quality) {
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

} // namespace image
