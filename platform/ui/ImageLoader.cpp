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

unsigned bigEndian16(std::string_view data, std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(data[at])) << 8 |
           static_cast<unsigned char>(data[at + 1]);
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

std::optional<Size> ImageLoader::pictureSize(std::string_view data) {
    auto size = [](unsigned width, unsigned height) -> std::optional<Size> {
        if (width == 0 || height == 0) return std::nullopt;
        return Size{static_cast<double>(width), static_cast<double>(height)};
    };
    if (startsWith(data, "\x89PNG\r\n\x1a\n")) {
        // The first chunk is the header: width and height, four bytes each, most significant first.
        if (data.size() < 24 || data.substr(12, 4) != "IHDR") return std::nullopt;
        return size(bigEndian16(data, 18) | bigEndian16(data, 16) << 16,
                    bigEndian16(data, 22) | bigEndian16(data, 20) << 16);
    }
    if (startsWith(data, "GIF87a") || startsWith(data, "GIF89a")) {
        if (data.size() < 10) return std::nullopt;
        auto byte = [&](std::size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(data[at]));
        };
        return size(byte(6) | byte(7) << 8, byte(8) | byte(9) << 8);
    }
    if (!startsWith(data, "\xff\xd8")) return std::nullopt;
    // Segments up to the frame header, which holds the height and then the width.
    std::size_t at = 2;
    while (at + 4 <= data.size()) {
        if (static_cast<unsigned char>(data[at]) != 0xff) return std::nullopt;
        const auto marker = static_cast<unsigned char>(data[at + 1]);
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 9 > data.size()) return std::nullopt;
            return size(bigEndian16(data, at + 7), bigEndian16(data, at + 5));
        }
        const unsigned length = bigEndian16(data, at + 2);
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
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
