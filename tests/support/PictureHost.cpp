/*
 * Answers picture requests by the shape of their path, in a handler that runs on the server's
 * threads while the test's thread looks on. Both share the counters and the released flag under
 * one mutex. A stalled request announces itself to waitForStalled(), then sleeps until release()
 * or the time bound, and is answered either way.
 */
#include "tests/support/PictureHost.h"

#include "platform/image/ImageEncoder.h"
#include "platform/net/HttpClient.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace support {

namespace {

// The longest a stalled request waits for release().
constexpr auto kHoldBound = std::chrono::seconds(20);

} // namespace

PictureHost::PictureHost() {
    m_http.server().Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(m_mutex);
            // Counted before any delay, without the leading slash: "/late/a.png" is kept as
            // "late/a.png", the name url() takes.
            ++m_requests[request.path.substr(1)];
        }
        if (request.path.rfind("/late", 0) == 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(kLate));
        if (request.path.rfind("/stalled", 0) == 0) {
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            m_stalled.notify_all();
            // The wait gives up the mutex, so other requests can still be counted and stall beside
            // this one.
            m_release.wait_for(lock, kHoldBound, [this] { return m_released; });
            --m_waiting;
        }
        if (request.path.rfind("/missing", 0) == 0) {
            response.status = 404;
            response.set_content("没有这张图片", "text/plain");
            return;
        }
        const bool large = request.path.find("/large/") != std::string::npos;
        response.set_content(large ? largePng() : png(), "image/png");
    });
    m_http.start();
}

PictureHost::~PictureHost() {
    // Held handlers must be let go first, since stopping the server waits for them.
    release();
    // The client's idle connections to the host would hold its stop until they time out.
    net::HttpClient::shared().closeIdleConnections();
    m_http.stop();
}

std::string PictureHost::url(const std::string& name) const {
    return m_http.baseUrl() + name;
}

void PictureHost::release() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so a handler about to sleep cannot miss the notification; it stays
        // set, so later stalled requests pass at once.
        m_released = true;
    }
    m_release.notify_all();
}

int PictureHost::waiting() const {
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

bool PictureHost::waitForStalled(int count, double seconds) {
    std::unique_lock lock(m_mutex);
    return m_stalled.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return m_waiting >= count; });
}

int PictureHost::requests(const std::string& name) const {
    std::lock_guard lock(m_mutex);
    auto found = m_requests.find(name);
    return found == m_requests.end() ? 0 : found->second;
}

const std::string& PictureHost::largePng() {
    static const std::string bytes = [] {
        constexpr int kWidth = 1400, kHeight = 1000;
        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight * 4);
        std::uint32_t noise = 12345;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            for (const unsigned char channel : kLargeColour) {
                noise = noise * 1664525u + 1013904223u;
                // The offset runs from -24 to 24, so 60 becomes 36 to 84 and 150 becomes 126 to
                // 174, with no wrap in a byte. The fixed seed makes the same picture in every run.
                pixels.push_back(static_cast<std::uint8_t>(channel - 24 + (noise >> 24) % 49));
            }
            pixels.push_back(255);
        }
        auto picture = ui::Image::fromPixels(kWidth, kHeight, std::move(pixels));
        return picture ? image::ImageEncoder::encodePng(*picture) : std::string();
    }();
    return bytes;
}

const std::string& PictureHost::png() {
    // 40 x 40, a blue square.
    static const std::string bytes = [] {
        constexpr int kSide = 40;
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < kSide * kSide; ++i)
            pixels.insert(pixels.end(), {30, 90, 200, 255});
        auto picture = ui::Image::fromPixels(kSide, kSide, std::move(pixels));
        return picture ? image::ImageEncoder::encodePng(*picture) : std::string();
    }();
    return bytes;
}

} // namespace support
