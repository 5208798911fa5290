#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace image {

// New pictures made from the pixels of others. A picture without pixels, or a size below one pixel,
// gives nothing.
class ImageTransform {
public:
    // The picture drawn into width x height pixels (scale 1), its aspect not kept. Shrinking averages
    // the pixels each new one covers; growing interpolates between neighbours.
    static ui::ImagePtr scaled(const ui::Image& picture, int width, int height);

    // A canvas of the picture's point size (scale 1): the picture drawn into the rectangle inset by
    // `inset` on every side, clipped to the ellipse inscribed in that rectangle, and the ellipse
    // stroked inside the clip with a one-pixel line of the stroke colour. Outside the ellipse the
    // canvas stays transparent.
    static ui::ImagePtr circleCut(const ui::Image& picture, double inset, ui::Color stroke);
};

} // namespace image
