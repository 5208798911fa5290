#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace render {

// The application's own pictures: an image that is only a name ("arrow@2x.png") is drawn from the
// picture of that name among the resources (core::Sandbox::imageFile), at the scale that best suits
// the screen. A file is decoded when first drawn and kept among the drawn pictures (PictureCache: it
// is read again once the budget let it go); a name without a picture is remembered as such and drawn
// as a placeholder.
class BundlePictures {
public:
    // The decoded picture for a name at a screen scale, or nothing.
    static ui::ImagePtr picture(const std::string& name, double screenScale);
    // Forgets every kept picture, the network's too (they share one cache).
    static void clear();
};

} // namespace render
