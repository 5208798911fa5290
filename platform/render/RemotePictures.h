#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace render {

// Pictures from the network are images named after their address that carry the bytes the
// application's fetch got (ui::ImageLoader). Drawing decodes those bytes and keeps the pixels
// (PictureCache: a picture let go is decoded again from the bytes its image still carries). Drawing
// never fetches: it shows what the application holds, and an image that holds no bytes draws nothing,
// as a picture still on its way. Bytes that cannot be decoded are remembered as such until new ones
// come for the address.
class RemotePictures {
public:
    static bool isRemote(const std::string& name);
    // The decoded picture, or nothing.
    static ui::ImagePtr picture(const ui::Image& image);
    // Forgets what was decoded for the address (new bytes came for it).
    static void forget(const std::string& url);
    // Forgets every kept picture, the resources' too (they share one cache).
    static void clear();
};

} // namespace render
