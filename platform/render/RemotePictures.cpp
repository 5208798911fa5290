#include "platform/render/RemotePictures.h"

#include "platform/core/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/net/FetchSync.h"
#include "platform/render/PictureCache.h"

namespace render {

bool RemotePictures::isRemote(const std::string& name) {
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

ui::ImagePtr RemotePictures::picture(const std::string& url) {
    if (!isRemote(url)) return nullptr;
    ui::ImagePtr image;
    if (PictureCache::shared().find(url, image)) return image;
    const net::HttpResponse response = net::fetchSync(url, kTimeout);
    if (response.answered() && response.status == 200)
        image = image::ImageDecoder::decode(response.body, url.find("@2x") != std::string::npos ? 2 : 1);
    else
        core::log("picture: cannot fetch " + url);
    PictureCache::shared().keep(url, image);
    return image;
}

void RemotePictures::clear() {
    PictureCache::shared().clear();
}

} // namespace render
