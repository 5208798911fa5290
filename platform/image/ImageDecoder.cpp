#include "platform/image/ImageDecoder.h"

#include "platform/core/Log.h"
#include "platform/image/CodecSupport.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace image {

using detail::JpegError;

bool ImageDecoder::isPng(std::string_view bytes) {
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

bool ImageDecoder::isJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
           static_cast<unsigned char>(bytes[1]) == 0xd8 && static_cast<unsigned char>(bytes[2]) == 0xff;
}

ui::ImagePtr ImageDecoder::decode(std::string_view bytes, double scale) {
    if (scale <= 0) scale = 1;
    if (isPng(bytes)) return decodePng(bytes, scale);
    if (isJpeg(bytes)) return decodeJpeg(bytes, scale);
    core::log("picture: neither PNG nor JPEG (" + std::to_string(bytes.size()) + " bytes)");
    return nullptr;
}

ui::ImagePtr ImageDecoder::decodePng(std::string_view bytes, double scale) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        core::log(std::string("picture: damaged PNG: ") + image.message);
        return nullptr;
    }
    if (static_cast<long>(image.width) * static_cast<long>(image.height) > kMaxPixels) {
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

namespace {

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

} // namespace

ui::ImagePtr ImageDecoder::decodeJpeg(std::string_view bytes, double scale) {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    if (!readJpeg(bytes, pixels, width, height)) return nullptr;
    return ui::Image::fromPixels(width, height, std::move(pixels), scale);
}

} // namespace image
