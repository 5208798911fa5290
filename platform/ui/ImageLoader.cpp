#include "platform/ui/ImageLoader.h"

#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

namespace {

std::map<std::string, ImagePtr>& cache() {
    static std::map<std::string, ImagePtr> pictures;
    return pictures;
}

// The ticket of the last fetch asked for each view. Tickets, not addresses, tell fetches apart: the
// same address asked again, or a new view made where a gone one lay, must not take an old answer.
std::map<const View*, std::uint64_t>& pending() {
    static std::map<const View*, std::uint64_t> waiting;
    return waiting;
}

// A view's claim on the answer of the fetch just asked for it.
class Claim {
public:
    explicit Claim(View& view) : m_key(&view), m_view(view.weak_from_this()) {
        static std::uint64_t lastTicket = 0;
        m_ticket = ++lastTicket;
        pending()[m_key] = m_ticket;
    }

    // The view, when this is still its last fetch and it lives (the claim is then used up); nothing
    // otherwise.
    std::shared_ptr<View> redeem() const {
        auto waiting = pending().find(m_key);
        if (waiting == pending().end() || waiting->second != m_ticket) return nullptr;
        pending().erase(waiting);
        return m_view.lock();
    }

private:
    const View* m_key;
    std::weak_ptr<View> m_view;
    std::uint64_t m_ticket = 0;
};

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

namespace {

std::function<void(const std::string&, std::string_view)>& arrivalObserver() {
    static std::function<void(const std::string&, std::string_view)> observer;
    return observer;
}

// The reply's bytes when it succeeded, told to the observer when they are a picture; empty otherwise.
std::string_view fetched(const std::string& url, const net::HttpResponse& response) {
    if (!response.answered() || response.status != 200) return {};
    if (arrivalObserver() && ImageLoader::imageFromData(url, response.body))
        arrivalObserver()(url, response.body);
    return response.body;
}

// The scheme and authority of an address that isFetchable.
std::string hostOf(const std::string& url) {
    return url.substr(0, url.find_first_of("/?#", url.find("://") + 3));
}

// The transfers of pictures. An address has one transfer, which everyone who asks for it meanwhile
// shares, and a host at most kFetchesPerHost at once; the others wait their turn in the order asked.
// A cell reused as a list scrolls under a host that does not answer thus holds no connection of its
// own. Settling waits for these transfers only a short grace (see RunLoop): nobody waits for a picture.
class Transfers {
public:
    using Delivery = std::function<void(std::string_view bytes)>;

    static Transfers& shared() {
        static Transfers transfers;
        return transfers;
    }

    // Hands the bytes at url (empty on a failure) to delivery on a later pass of the main loop.
    void fetch(const std::string& url, Delivery delivery) {
        auto [asked, first] = m_asked.try_emplace(url);
        asked->second.push_back(std::move(delivery));
        if (!first) return;
        const std::string host = hostOf(url);
        if (m_running[host] < ImageLoader::kFetchesPerHost)
            start(url, host);
        else
            m_waiting[host].push_back(url);
    }

private:
    void start(const std::string& url, const std::string& host) {
        ++m_running[host];
        net::HttpClient::shared().get(
            url, [this, url, host](const net::HttpResponse& response) { finish(url, host, response); });
        core::RunLoop::main().beginIncidentalActivity();
    }

    void finish(const std::string& url, const std::string& host, const net::HttpResponse& response) {
        core::RunLoop::main().endIncidentalActivity();
        --m_running[host];
        if (auto waiting = m_waiting.find(host); waiting != m_waiting.end()) {
            const std::string next = waiting->second.front();
            waiting->second.pop_front();
            if (waiting->second.empty()) m_waiting.erase(waiting);
            start(next, host);
        }
        auto asked = m_asked.find(url);
        if (asked == m_asked.end()) return;
        const std::vector<Delivery> deliveries = std::move(asked->second);
        m_asked.erase(asked);
        const std::string_view bytes = fetched(url, response);
        for (const auto& deliver : deliveries)
            deliver(bytes);
    }

    // The deliveries of each address asked for, running or waiting.
    std::map<std::string, std::vector<Delivery>> m_asked;
    std::map<std::string, int> m_running;
    std::map<std::string, std::deque<std::string>> m_waiting;
};

// The bytes of pictures handed to fetchForView, so that a screen built again shows its picture at
// once rather than its default one until a new fetch ends. Under a budget; the oldest go first.
class KeptBytes {
public:
    static constexpr std::size_t kBudget = 8 << 20;

    static KeptBytes& shared() {
        static KeptBytes kept;
        return kept;
    }

    std::shared_ptr<const std::string> find(const std::string& url) const {
        for (const auto& [address, bytes] : m_entries)
            if (address == url) return bytes;
        return nullptr;
    }

    void keep(const std::string& url, std::string_view bytes) {
        if (bytes.size() > kBudget) return;
        forget(url);
        m_entries.emplace_back(url, std::make_shared<const std::string>(bytes));
        m_size += bytes.size();
        while (m_size > kBudget) {
            m_size -= m_entries.front().second->size();
            m_entries.pop_front();
        }
    }

    void clear() {
        m_entries.clear();
        m_size = 0;
    }

private:
    void forget(const std::string& url) {
        std::erase_if(m_entries, [&](const auto& entry) {
            if (entry.first != url) return false;
            m_size -= entry.second->size();
            return true;
        });
    }

    std::deque<std::pair<std::string, std::shared_ptr<const std::string>>> m_entries;
    std::size_t m_size = 0;
};

// The kept picture at once, else the placeholder and the picture when it arrives; a fetch that
// fails leaves the placeholder.
void show(View& view, const std::string& url, const std::string& placeholder,
          void (*set)(View& view, ImagePtr image)) {
    pending().erase(&view);
    if (auto kept = cache().find(url); kept != cache().end()) {
        set(view, kept->second);
        return;
    }
    set(view, Image::named(placeholder));
    if (!isFetchable(url)) return;
    Transfers::shared().fetch(url, [claim = Claim(view), url, set](std::string_view bytes) {
        auto image = ImageLoader::imageFromData(url, bytes);
        if (image) cache()[url] = image;
        auto view = claim.redeem();
        if (view && image) set(*view, image);
    });
}

} // namespace

void ImageLoader::setImageWithURL(ImageView& view, const std::string& url, const std::string& placeholder) {
    show(view, url, placeholder, [](View& imageView, ImagePtr image) {
        static_cast<ImageView&>(imageView).setImage(std::move(image));
    });
}

void ImageLoader::setBackgroundImageWithURL(Button& button, const std::string& url,
                                            const std::string& placeholder) {
    show(button, url, placeholder,
         [](View& view, ImagePtr image) { static_cast<Button&>(view).setBackgroundImage(std::move(image)); });
}

void ImageLoader::fetchForView(View& view, const std::string& url, Arrival arrived) {
    pending().erase(&view);
    if (auto kept = KeptBytes::shared().find(url)) {
        arrived(view, *kept);
        return;
    }
    auto deliver = [claim = Claim(view), arrived = std::move(arrived)](std::string_view bytes) {
        if (auto owner = claim.redeem()) arrived(*owner, bytes);
    };
    if (!isFetchable(url)) {
        core::RunLoop::main().post([deliver = std::move(deliver)] { deliver({}); });
        return;
    }
    Transfers::shared().fetch(url, [url, deliver = std::move(deliver)](std::string_view bytes) {
        if (imageFromData(url, bytes)) KeptBytes::shared().keep(url, bytes);
        deliver(bytes);
    });
}

void ImageLoader::setArrivalObserver(
    std::function<void(const std::string& url, std::string_view bytes)> observer) {
    arrivalObserver() = std::move(observer);
}

void ImageLoader::clearCache() {
    cache().clear();
    pending().clear();
    KeptBytes::shared().clear();
}

} // namespace ui
