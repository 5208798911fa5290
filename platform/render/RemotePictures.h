#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace render {

// Pictures from the network are images named after their address: the view layer keeps no bytes
// (the headless application never decodes). When the renderer first draws such an image it fetches
// the address once more, decodes it and keeps the picture and the bytes fetched (PictureCache, each
// under a budget of its own: a picture let go is decoded again from its bytes, and fetched again only
// once they too were let go); an address that cannot be fetched or decoded is remembered as such and
// draws nothing.
class RemotePictures {
public:
    static constexpr double kTimeout = 5;

    static bool isRemote(const std::string& name);
    // The decoded picture, or nothing.
    static ui::ImagePtr picture(const std::string& url);
    // Forgets every kept picture, the resources' too (they share one cache).
    static void clear();
};

} // namespace render
