// A picture a person picks for the avatar, from the bytes of its file: decoded as the picker hands it
// over, cut to the centred square of an edited pick, scaled to the upload's square, cut round for the
// hub and encoded as the JPEG the upload sends, which must read back as that square.
#include "fuzz/FuzzSupport.h"

#include "client/Personal/Model/AvatarPicture.h"
#include "platform/image/ImageDecoder.h"
#include "platform/ui/ImagePickerController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto picked = image::ImageDecoder::decode(fuzz::textOf(data, size));
    if (!picked) return 0;
    const auto edited = ui::ImagePickerController::centredSquare(picked);
    FUZZ_CHECK(edited && edited->pixelWidth() == edited->pixelHeight());
    FUZZ_CHECK(edited->pixelWidth() == std::min(picked->pixelWidth(), picked->pixelHeight()));
    const int side = AvatarPicture::kSide;
    const auto square = AvatarPicture::scaledToSize(edited, side, side);
    FUZZ_CHECK(square && square->pixelWidth() == side && square->pixelHeight() == side);
    const auto round = AvatarPicture::circleImage(square, 1);
    FUZZ_CHECK(round && round->pixelWidth() == side && round->pixelHeight() == side);
    const std::string jpeg = AvatarPicture::jpegData(square, AvatarPicture::kJpegQuality);
    const auto sent = image::ImageDecoder::decode(jpeg);
    FUZZ_CHECK(sent && sent->pixelWidth() == side && sent->pixelHeight() == side);
    return 0;
}
