#include "platform/render/BundlePictures.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/image/ImageDecoder.h"

#include <map>
#include <utility>

namespace render {

namespace {

// By base name and screen scale: one name asked at two scales may be two files.
std::map<std::pair<std::string, double>, ui::ImagePtr>& kept() {
    static std::map<std::pair<std::string, double>, ui::ImagePtr> pictures;
    return pictures;
}

} // namespace

ui::ImagePtr BundlePictures::picture(const std::string& name, double screenScale) {
    const auto key = std::make_pair(core::Sandbox::imageBaseName(name), screenScale);
    auto found = kept().find(key);
    if (found != kept().end()) return found->second;
    ui::ImagePtr image;
    if (auto file = core::Sandbox::imageFile(name, screenScale)) {
        if (auto bytes = core::readWholeFile(file->path))
            image = image::ImageDecoder::decode(*bytes, file->scale);
        if (!image) core::log("picture: cannot read " + file->path);
    } else {
        core::log("picture: no resource named " + name);
    }
    kept()[key] = image;
    return image;
}

void BundlePictures::clear() {
    kept().clear();
}

} // namespace render
