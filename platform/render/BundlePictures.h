#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace render {

// The application's own pictures: an image that is only a name ("arrow@2x.png") is drawn from the
// picture of that name among the resources (core::Sandbox::imageFile), at the scale that best suits
// the screen. Each file is decoded once and kept for the rest of the run; a name without a picture
// is remembered as such and drawn as a placeholder.
class BundlePictures {
public:
    // The decoded picture for a name at a screen scale, or nothing.
    static ui::ImagePtr picture(const std::string& name, double screenScale);
    static void clear();
};

} // namespace render
