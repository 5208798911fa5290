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

bool isPicture(std::string_view data) {
    return startsWith(data, "\x89PNG\r\n\x1a\n") || startsWith(data, "\xff\xd8\xff") ||
           startsWith(data, "GIF87a") || startsWith(data, "GIF89a");
}

// The pictures that arrived, by address. Those no view holds are kept up to a budget of their bytes,
// the least recently asked for let go first; one that a view still holds is found whatever the budget
// (its bytes are in memory anyway), so that a screen built again beside it shows it at once.
class KeptPictures {
public:
    static constexpr std::size_t kBudget = 8 << 20;

    static KeptPictures& shared() {
        static KeptPictures kept;
        return kept;
    }

    ImagePtr find(const std::string& url) {
        auto held = m_held.find(url);
        if (held == m_held.end()) return nullptr;
        ImagePtr image = held->second.lock();
        if (!image) {
            m_held.erase(held);
            return nullptr;
        }
        remember(url, image);
        return image;
    }

    void keep(const std::string& url, const ImagePtr& image) {
        std::erase_if(m_held, [](const auto& entry) { return entry.second.expired(); });
        m_held[url] = image;
        remember(url, image);
    }

    void clear() {
        m_recent.clear();
        m_size = 0;
        m_held.clear();
    }

private:
    static std::size_t sizeOf(const ImagePtr& image) {
        return image->encodedBytes() ? image->encodedBytes()->size() : 0;
    }

    // Makes the picture the most recently asked for.
    void remember(const std::string& url, const ImagePtr& image) {
        std::erase_if(m_recent, [&](const auto& entry) {
            if (entry.first != url) return false;
            m_size -= sizeOf(entry.second);
            return true;
        });
        if (sizeOf(image) > kBudget) return;
        m_recent.emplace_back(url, image);
        m_size += sizeOf(image);
        while (m_size > kBudget) {
            m_size -= sizeOf(m_recent.front().second);
            m_recent.pop_front();
        }
    }

    std::deque<std::pair<std::string, ImagePtr>> m_recent;
    std::size_t m_size = 0;
    std::map<std::string, std::weak_ptr<Image>> m_held;
};

} // namespace

ImagePtr ImageLoader::imageFromData(const std::string& url, std::string_view data) {
    if (!isPicture(data)) return nullptr;
    // The same bytes as the picture kept for the address: that one, not a second copy of them.
    if (auto kept = KeptPictures::shared().find(url); kept && *kept->encodedBytes() == data) return kept;
    return Image::encoded(url, std::make_shared<const std::string>(data));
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
    // Segments up to the first frame header, which holds the height and then the width. The markers
    // are found as the decoder finds them, so that both take the size from the same frame header: bytes
    // before a 0xff are passed over, so are fill bytes 0xff, and a 0xff followed by 0 is data, not a
    // marker (taken for a segment, its "length" could lead past the decoder's frame header to another).
    auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(data[at]); };
    std::size_t at = 2;
    for (;;) {
        while (at < data.size() && byteAt(at) != 0xff)
            ++at;
        while (at + 1 < data.size() && byteAt(at + 1) == 0xff)
            ++at;
        if (at + 1 >= data.size()) return std::nullopt;
        const auto marker = byteAt(at + 1);
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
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
        if (at + 4 > data.size()) return std::nullopt;
        const unsigned length = bigEndian16(data, at + 2);
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
}

namespace {

std::function<void(const std::string&, std::string_view)>& arrivalObserver() {
    static std::function<void(const std::string&, std::string_view)> observer;
    return observer;
}

// The picture of a reply, kept and told to the observer; nothing when the reply is no picture.
ImagePtr pictureOf(const std::string& url, std::string_view bytes) {
    auto picture = ImageLoader::imageFromData(url, bytes);
    if (!picture) return nullptr;
    KeptPictures::shared().keep(url, picture);
    if (arrivalObserver()) arrivalObserver()(url, bytes);
    return picture;
}

// The scheme and authority of an address that isFetchable.
std::string hostOf(const std::string& url) {
    return url.substr(0, url.find_first_of("/?#", url.find("://") + 3));
}

// The transfers of pictures. An address has one transfer, which everyone who asks for it meanwhile
// shares, and a host at most kFetchesPerHost at once; the others wait their turn in the order asked.
// A cell reused as a list scrolls under a host that does not answer thus holds no connection of its
// own. Settling waits for these transfers only within a bound (see RunLoop): a person waits for no
// picture.
class Transfers {
public:
    // The reply's bytes (empty on a failure) and the picture made of them, if they are one.
    using Delivery = std::function<void(std::string_view bytes, const ImagePtr& picture)>;

    static Transfers& shared() {
        static Transfers transfers;
        return transfers;
    }

    // Hands what came from url to delivery on a later pass of the main loop.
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

    // Forgets the transfers on their way: their requests were dropped unanswered with the application
    // that asked. Their turns and their pieces of settling go, and an address asked for again is
    // fetched anew.
    void forget() {
        for (const auto& [url, piece] : m_pieces)
            core::RunLoop::main().endIncidentalActivity(piece);
        m_pieces.clear();
        m_asked.clear();
        m_running.clear();
        m_waiting.clear();
    }

private:
    void start(const std::string& url, const std::string& host) {
        ++m_running[host];
        const auto piece = core::RunLoop::main().beginIncidentalActivity();
        m_pieces[url] = piece;
        net::HttpClient::shared().get(url, [this, url, host, piece](const net::HttpResponse& response) {
            core::RunLoop::main().endIncidentalActivity(piece);
            // A transfer forgotten meanwhile is nobody's.
            const auto known = m_pieces.find(url);
            if (known == m_pieces.end() || known->second != piece) return;
            m_pieces.erase(known);
            finish(url, host, response);
        });
    }

    void finish(const std::string& url, const std::string& host, const net::HttpResponse& response) {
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
        const bool answered = response.answered() && response.status == 200;
        const std::string_view bytes = answered ? std::string_view(response.body) : std::string_view();
        const ImagePtr picture = answered ? pictureOf(url, bytes) : nullptr;
        for (const auto& deliver : deliveries)
            deliver(bytes, picture);
    }

    // The deliveries of each address asked for, running or waiting.
    std::map<std::string, std::vector<Delivery>> m_asked;
    std::map<std::string, int> m_running;
    std::map<std::string, std::deque<std::string>> m_waiting;
    // The piece of settling of each address whose transfer runs.
    std::map<std::string, core::RunLoop::IncidentalPiece> m_pieces;
};

// The kept picture at once, else the placeholder and the picture when it arrives; a fetch that
// fails leaves the placeholder.
void show(View& view, const std::string& url, const std::string& placeholder,
          void (*set)(View& view, ImagePtr image)) {
    pending().erase(&view);
    if (auto kept = KeptPictures::shared().find(url)) {
        set(view, kept);
        return;
    }
    set(view, Image::named(placeholder));
    if (!isFetchable(url)) return;
    Transfers::shared().fetch(url, [claim = Claim(view), set](std::string_view, const ImagePtr& picture) {
        auto view = claim.redeem();
        if (view && picture) set(*view, picture);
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
    if (auto kept = KeptPictures::shared().find(url)) {
        arrived(view, *kept->encodedBytes());
        return;
    }
    auto deliver = [claim = Claim(view), arrived = std::move(arrived)](std::string_view bytes,
                                                                       const ImagePtr&) {
        if (auto owner = claim.redeem()) arrived(*owner, bytes);
    };
    if (!isFetchable(url)) {
        core::RunLoop::main().post([deliver = std::move(deliver)] { deliver({}, nullptr); });
        return;
    }
    Transfers::shared().fetch(url, std::move(deliver));
}

void ImageLoader::setArrivalObserver(
    std::function<void(const std::string& url, std::string_view bytes)> observer) {
    arrivalObserver() = std::move(observer);
}

void ImageLoader::forgetTransfers() {
    Transfers::shared().forget();
}

void ImageLoader::clearCache() {
    pending().clear();
    KeptPictures::shared().clear();
}

} // namespace ui
