// Pictures fetched from the network (banners, news and course pictures, those of pages) through the
// decoder and the header reader that lays a page's pictures out.
#include "fuzz/FuzzSupport.h"

#include "platform/image/ImageDecoder.h"
#include "platform/ui/ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string_view bytes = fuzz::textOf(data, size);
    // The size a page lays a picture out at comes from its header alone; where both read the
    // picture, they agree.
    const auto header = ui::ImageLoader::pictureSize(bytes);
    const auto image = image::ImageDecoder::decode(bytes, 2);
    if (!image) return 0;
    if (header)
        FUZZ_CHECK(header->width == image->pixelWidth() && header->height == image->pixelHeight());
    // Only PNG and JPEG are read, never past the size limit, and every pixel of the picture is there.
    FUZZ_CHECK(image::ImageDecoder::isPng(bytes) || image::ImageDecoder::isJpeg(bytes));
    const long pixels = static_cast<long>(image->pixelWidth()) * image->pixelHeight();
    FUZZ_CHECK(pixels > 0 && pixels <= image::ImageDecoder::kMaxPixels);
    FUZZ_CHECK(image->pixels().size() == static_cast<std::size_t>(pixels) * 4);
    return 0;
}
