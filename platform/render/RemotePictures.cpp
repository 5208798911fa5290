/*
 * Supplies decoded pixels for images named by a web address, decoding on the first draw and
 * answering later ones from the shared cache while the entry lasts. An observer registered at
 * static initialisation drops an address's entry when bytes arrive, so the next draw decodes
 * again.
 */
#include "platform/render/RemotePictures.h"

#include "platform/core/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/render/PictureCache.h"
#include "platform/ui/ImageLoader.h"

namespace render {

namespace {

// From the moment drawing is linked or loaded, new bytes for an address are drawn anew.
[[maybe_unused]] const bool kForgetsOldPictures = [] {
    ui::ImageLoader::setArrivalObserver(
        [](const std::string& url, std::string_view) { RemotePictures::forget(url); });
    return true;
}();

} // namespace

bool RemotePictures::isRemote(const std::string& name) {
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

ui::ImagePtr RemotePictures::picture(const ui::Image& image) {
    const std::string& url = image.name();
    if (!isRemote(url)) return nullptr;
    PictureCache& cache = PictureCache::shared();
    ui::ImagePtr decoded;
    // A hit can carry null for bytes that failed before, so the return value decides, not the
    // pointer.
    if (cache.find(url, decoded)) return decoded;
    const auto& bytes = image.encodedBytes();
    // Nothing is cached here, so bytes that arrive later are still tried.
    if (!bytes) return nullptr;
    const double scale = url.find("@2x") != std::string::npos ? 2 : 1;
    decoded = image::ImageDecoder::decode(*bytes, scale);
    if (!decoded) core::log("picture: cannot decode " + url);
    cache.keep(url, decoded);
    return decoded;
}

void RemotePictures::forget(const std::string& url) {
    PictureCache::shared().forget(url);
}

void RemotePictures::clear() {
    PictureCache::shared().clear();
}

} // namespace render
