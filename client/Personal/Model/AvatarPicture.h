#pragma once

#include "platform/ui/Image.h"

#include <string>
#include <string_view>

// The avatar's pictures: the student's current one made from its fetched bytes, the round cut shown
// on screen, and the square the upload sends.
struct AvatarPicture {
    // The side of the uploaded square, in pixels, and its JPEG quality.
    static constexpr int kSide = 250;
    static constexpr double kJpegQuality = 0.5;

    // The picture in a reply's bytes; nothing for bytes that are no picture.
    static ui::ImagePtr fromData(std::string_view bytes);
    // The picture cut to the ellipse inset by `inset`, its rim stroked red; nothing for nothing.
    static ui::ImagePtr circleImage(const ui::ImagePtr& picture, double inset);
    // The picture drawn into exactly width x height pixels, its aspect not kept; nothing for nothing.
    static ui::ImagePtr scaledToSize(const ui::ImagePtr& picture, int width, int height);
    // The centred square of the picture in a file's bytes drawn into side x side pixels (the same
    // pixels as scaledToSize of that square decoded), decoded a row at a time; nothing for bytes that
    // are no picture.
    static ui::ImagePtr centredSquareOfFile(std::string_view bytes, int side);
    // The JPEG bytes of the picture; empty for nothing.
    static std::string jpegData(const ui::ImagePtr& picture, double quality);
};
