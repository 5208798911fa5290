/*
 * Makes, reshapes and encodes pictures by passing each call to the image library, keeping no state
 * between calls. Functions taking a picture accept null and answer with null or an empty string,
 * so their results can be chained unchecked.
 */
#include "client/Personal/Model/AvatarPicture.h"

#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageTransform.h"

ui::ImagePtr AvatarPicture::fromData(std::string_view bytes) {
    return image::ImageDecoder::decode(bytes);
}

ui::ImagePtr AvatarPicture::circleImage(const ui::ImagePtr& picture, double inset) {
    return picture ? image::ImageTransform::circleCut(*picture, inset, ui::Color::red()) : nullptr;
}

ui::ImagePtr AvatarPicture::scaledToSize(const ui::ImagePtr& picture, int width, int height) {
    return picture ? image::ImageTransform::scaled(*picture, width, height) : nullptr;
}

ui::ImagePtr AvatarPicture::centredSquareOfFile(std::string_view bytes, int side) {
    // Goes straight from bytes to square, so no full-size picture is passed between two steps
    // here.
    return image::ImageDecoder::decodeCentredSquare(bytes, side);
}

std::string AvatarPicture::jpegData(const ui::ImagePtr& picture, double quality) {
    return picture ? image::ImageEncoder::encodeJpeg(*picture, quality) : std::string();
}
