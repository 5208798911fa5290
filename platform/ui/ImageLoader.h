#pragma once

#include "platform/ui/Image.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

class ImageView;

// Pictures from the network. An image view shows its placeholder at once and the picture when it
// has arrived, unless the view was given another address meanwhile (a reused cell). Pictures that
// arrived are kept in memory by address. A picture is an image named after its address.
class ImageLoader {
public:
    static void setImageWithURL(ImageView& view, const std::string& url, const std::string& placeholder);

    // The picture of a reply body, or nothing when the body is not a picture (PNG, JPEG, GIF).
    static ImagePtr imageFromData(const std::string& url, std::string_view data);
    // The size in pixels that a picture's header gives (PNG, JPEG, GIF), read without decoding it;
    // nothing for other data or a header cut short.
    static std::optional<Size> pictureSize(std::string_view data);
    // A blocking fetch (bounded by the default time-out), for the few screens that load a picture
    // while they build; nothing when it cannot be loaded.
    static ImagePtr imageFromURLSynchronously(const std::string& url);

    // Forgets the kept pictures (between tests).
    static void clearCache();
};

} // namespace ui
