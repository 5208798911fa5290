#include "platform/render/BundlePictures.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/image/ImageDecoder.h"
#include "platform/render/PictureCache.h"

namespace render {

ui::ImagePtr BundlePictures::picture(const std::string& name, double screenScale) {
    // By base name and screen scale: one name asked at two scales may be two files. No address
    // starts so, so the network's pictures never meet these keys.
    const std::string key =
        "resource:" + core::Sandbox::imageBaseName(name) + "@" + std::to_string(screenScale);
    ui::ImagePtr image;
    if (PictureCache::shared().find(key, image)) return image;
    if (auto file = core::Sandbox::imageFile(name, screenScale)) {
        if (auto bytes = core::readWholeFile(file->path))
            image = image::ImageDecoder::decode(*bytes, file->scale);
        if (!image) core::log("picture: cannot read " + file->path);
    } else {
        core::log("picture: no resource named " + name);
    }
    PictureCache::shared().keep(key, image);
    return image;
}

void BundlePictures::clear() {
    PictureCache::shared().clear();
}

} // namespace render
