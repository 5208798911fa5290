#include "platform/render/RemotePictures.h"

#include "platform/core/Log.h"
#include "platform/net/FetchSync.h"
#include "platform/image/ImageDecoder.h"

#include <map>

namespace render {

namespace {

std::map<std::string, ui::ImagePtr>& kept() {
    static std::map<std::string, ui::ImagePtr> pictures;
    return pictures;
}

} // namespace

bool RemotePictures::isRemote(const std::string& name) {
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

ui::ImagePtr RemotePictures::picture(const std::string& url) {
    if (!isRemote(url)) return nullptr;
    auto found = kept().find(url);
    if (found != kept().end()) return found->second;
    ui::ImagePtr image;
    const net::HttpResponse response = net::fetchSync(url, kTimeout);
    if (response.answered() && response.status == 200)
        image = image::ImageDecoder::decode(response.body, url.find("@2x") != std::string::npos ? 2 : 1);
    else
        core::log("picture: cannot fetch " + url);
    kept()[url] = image;
    return image;
}

void RemotePictures::clear() {
    kept().clear();
}

} // namespace render
