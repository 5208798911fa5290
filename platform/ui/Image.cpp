/*
 * Makes images from names, encoded bytes, decoded pixels or a bare size. Named images take their
 * point size from a process-wide table at creation, so sizes must be registered first; later
 * changes to the table do not reach existing images.
 */
#include "platform/ui/Image.h"

#include <map>

namespace ui {

namespace {
std::map<std::string, Size>& registeredSizes() {
    static std::map<std::string, Size> sizes;
    return sizes;
}
} // namespace

std::shared_ptr<Image> Image::named(const std::string& name) {
    if (name.empty()) return nullptr;
    auto image = std::make_shared<Image>();
    image->m_name = name;
    auto found = registeredSizes().find(name);
    if (found != registeredSizes().end()) image->m_size = found->second;
    image->m_scale = name.find("@2x") != std::string::npos   ? 2
                     : name.find("@3x") != std::string::npos ? 3
                                                             : 1;
    return image;
}

std::shared_ptr<Image> Image::encoded(const std::string& name, std::shared_ptr<const std::string> bytes) {
    auto image = named(name);
    if (image) image->m_encoded = std::move(bytes);
    return image;
}

std::shared_ptr<Image> Image::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                         double scale) {
    // The factors are widened before multiplying so that large dimensions do not overflow int.
    if (width <= 0 || height <= 0 || scale <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return nullptr;
    auto image = std::make_shared<Image>();
    image->m_pixelWidth = width;
    image->m_pixelHeight = height;
    image->m_pixels = std::move(rgba);
    image->m_scale = scale;
    // 200 x 100 pixels at scale 2 measure 100 x 50 points.
    image->m_size = {width / scale, height / scale};
    return image;
}

std::shared_ptr<Image> Image::blank(Size size, std::string name) {
    auto image = std::make_shared<Image>();
    image->m_size = size;
    image->m_name = std::move(name);
    return image;
}

std::shared_ptr<Image> Image::withRenderingMode(RenderingMode mode) const {
    // The copy duplicates the pixels but shares the encoded bytes and any drawable already made.
    auto copy = std::make_shared<Image>(*this);
    copy->m_renderingMode = mode;
    return copy;
}

void Image::registerSize(const std::string& name, Size size) {
    registeredSizes()[name] = size;
}

void Image::clearRegisteredSizes() {
    registeredSizes().clear();
}

} // namespace ui
