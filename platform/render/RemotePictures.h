#pragma once

#include "platform/ui/Image.h"

#include <string>
#include <string_view>

namespace render {

// Pictures from the network are images named after their address: the view layer keeps no bytes
// (the headless application never decodes). When the renderer first draws such an image it decodes
// the bytes the application's fetch handed over, or fetches the address once more, and keeps the
// picture and the bytes (PictureCache, each under a budget of its own: a picture let go is decoded
// again from its bytes, and fetched again only once they too were let go); an address that cannot be
// fetched or decoded is remembered as such and draws nothing.
class RemotePictures {
public:
    static constexpr double kTimeout = 5;

    static bool isRemote(const std::string& name);
    // The decoded picture, or nothing.
    static ui::ImagePtr picture(const std::string& url);
    // Keeps the bytes of a picture the application fetched (ImageLoader tells each one), so that it is
    // drawn from them without a fetch of its own, which would hold the main loop as long as a slow host
    // takes; an address that gave nothing before is drawn from them too.
    static void keepFetched(const std::string& url, std::string_view bytes);
    // Forgets every kept picture, the resources' too (they share one cache).
    static void clear();
};

} // namespace render
