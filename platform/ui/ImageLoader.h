#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class Button;
class ImageView;
class View;

// Pictures from the network, fetched without holding the main loop. A view shows its placeholder at
// once and the picture when it has arrived, unless the view was given another address meanwhile (a
// reused cell) or went away (a screen closed or rebuilt): only the last fetch asked for a view that
// still lives reaches it. The views that ask for one address meanwhile share one transfer, and a host
// is asked for a few pictures at once, the others in turn. A picture is an image named after its
// address that carries the bytes that came (Image::encoded). Pictures that arrived are kept by address:
// those a view holds for as long as it does, the others within a budget of their bytes.
class ImageLoader {
public:
    // The bytes of a fetch's reply; empty when the address could not be fetched (no http(s) address,
    // no answer, a status other than 200).
    using Arrival = std::function<void(View& view, std::string_view bytes)>;
    // How many pictures a host is asked for at once.
    static constexpr int kFetchesPerHost = 4;

    static void setImageWithURL(ImageView& view, const std::string& url, const std::string& placeholder);
    // The same for a button's background picture; an empty placeholder shows none until it comes.
    static void setBackgroundImageWithURL(Button& button, const std::string& url,
                                          const std::string& placeholder);
    // Fetches the bytes at url and hands them to arrived, with the view, on a later pass of the main
    // loop (a failure too), under the same rule: nothing reaches a view reused or gone meanwhile.
    // For a caller that makes its own picture of the bytes. A picture kept is handed over at once,
    // inside the call, so that a screen built again shows its picture straight away.
    static void fetchForView(View& view, const std::string& url, Arrival arrived);

    // The picture of a reply body, carrying the bytes, or nothing when the body is not a picture (PNG,
    // JPEG, GIF).
    static ImagePtr imageFromData(const std::string& url, std::string_view data);
    // The size in pixels that a picture's header gives (PNG, JPEG, GIF), read without decoding it;
    // nothing for other data or a header cut short.
    static std::optional<Size> pictureSize(std::string_view data);
    // Hears the bytes of every picture that arrives, e.g. the renderer, which draws an address anew
    // from new bytes.
    static void
    setArrivalObserver(std::function<void(const std::string& url, std::string_view bytes)> observer);

    // Forgets the pictures on their way, whose requests were dropped unanswered with the application
    // that asked (net::HttpClient::abandonRequests): the next application of the process fetches them
    // anew, and settling no longer counts them.
    static void forgetTransfers();
    // Forgets the kept pictures (between tests).
    static void clearCache();
};

} // namespace ui
