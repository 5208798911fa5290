#include "platform/render/RemotePictures.h"

#include "platform/core/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/net/FetchSync.h"
#include "platform/render/PictureCache.h"
#include "platform/ui/ImageLoader.h"

namespace render {

namespace {

// From the moment drawing is linked or loaded, the pictures the application fetches are kept.
[[maybe_unused]] const bool kKeepsFetchedPictures = [] {
    ui::ImageLoader::setArrivalObserver(
        [](const std::string& url, std::string_view bytes) { RemotePictures::keepFetched(url, bytes); });
    return true;
}();

} // namespace

bool RemotePictures::isRemote(const std::string& name) {
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

ui::ImagePtr RemotePictures::picture(const std::string& url) {
    if (!isRemote(url)) return nullptr;
    PictureCache& cache = PictureCache::shared();
    ui::ImagePtr image;
    if (cache.find(url, image)) return image;
    const double scale = url.find("@2x") != std::string::npos ? 2 : 1;
    // Let go by the budget of pixels: decoded again from the bytes fetched before, while they are kept.
    if (const std::string* fetched = cache.source(url)) {
        image = image::ImageDecoder::decode(*fetched, scale);
        cache.keep(url, image);
        return image;
    }
    net::HttpResponse response = net::fetchSync(url, kTimeout);
    if (response.answered() && response.status == 200)
        image = image::ImageDecoder::decode(response.body, scale);
    else
        core::log("picture: cannot fetch " + url);
    cache.keep(url, image);
    if (image) cache.keepSource(url, std::move(response.body));
    return image;
}

void RemotePictures::keepFetched(const std::string& url, std::string_view bytes) {
    PictureCache& cache = PictureCache::shared();
    ui::ImagePtr kept;
    if (cache.find(url, kept) && kept) return;
    cache.keepSource(url, std::string(bytes));
}

void RemotePictures::clear() {
    PictureCache::shared().clear();
}

} // namespace render
