/*
 * The function-local static runs the opening once, even when threads race to it, and keeps a null
 * result without retrying.
 */
#include "platform/image/PictureCodecs.h"

#include "platform/core/Log.h"

namespace image {

PictureCodecs* PictureCodecs::shared() {
    static PictureCodecs* const codecs = [] {
        PictureCodecs* opened = openPictureCodecs();
        if (!opened) core::log("picture: the PNG and JPEG codecs cannot be opened; pictures are not decoded");
        return opened;
    }();
    return codecs;
}

} // namespace image
