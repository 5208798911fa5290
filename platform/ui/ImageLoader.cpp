#include "platform/ui/ImageLoader.h"

#include "platform/net/FetchSync.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageView.h"

#include <map>

namespace ui {

namespace {

std::map<std::string, ImagePtr>& cache() {
    static std::map<std::string, ImagePtr> pictures;
    return pictures;
}

// The address each view waits for; a later request for the same view replaces it.
std::map<const ImageView*, std::string>& pending() {
    static std::map<const ImageView*, std::string> waiting;
    return waiting;
}

bool startsWith(std::string_view data, std::string_view magic) {
    return data.substr(0, magic.size()) == magic;
}

bool isFetchable(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

ImagePtr ImageLoader::imageFromData(const std::string& url, std::string_view data) {
    const bool picture = startsWith(data, "\x89PNG\r\n\x1a\n") || startsWith(data, "\xff\xd8\xff") ||
                         startsWith(data, "GIF87a") || startsWith(data, "GIF89a");
    return picture ? Image::named(url) : nullptr;
}

ImagePtr ImageLoader::imageFromURLSynchronously(const std::string& url) {
    if (!isFetchable(url)) return nullptr;
    const net::HttpResponse response = net::fetchSync(url);
    if (!response.answered() || response.status != 200) return nullptr;
    return imageFromData(url, response.body);
}

void ImageLoader::setImageWithURL(ImageView& view, const std::string& url, const std::string& placeholder) {
    pending().erase(&view);
    if (auto kept = cache().find(url); kept != cache().end()) {
        view.setImage(kept->second);
        return;
    }
    view.setImage(Image::named(placeholder));
    if (!isFetchable(url)) return;
    pending()[&view] = url;
    std::weak_ptr<View> weak = view.weak_from_this();
    const ImageView* key = &view;
    net::HttpClient::shared().get(url, [weak, key, url](const net::HttpResponse& response) {
        auto image =
            response.answered() && response.status == 200 ? imageFromData(url, response.body) : nullptr;
        if (image) cache()[url] = image;
        auto waiting = pending().find(key);
        if (waiting == pending().end() || waiting->second != url) return;
        pending().erase(waiting);
        auto view = std::static_pointer_cast<ImageView>(weak.lock());
        if (view && image) view->setImage(image);
    });
}

void ImageLoader::clearCache() {
    cache().clear();
    pending().clear();
}

} // namespace ui
