/*
 * Reads the header of a lesson file and paints a still from its duration and quality; no video
 * frame is decoded. getImage() reads the header and hands it to drawStill(), and
 * saveVideoThumbnailWithVideoPath() writes the picture from getImage() as a PNG. No state is kept
 * between calls, and the reason for a failure goes into an optional string.
 */
#include "client/Video/DWTools.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"
#include "platform/image/ImageEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

constexpr int kStillWidth = 320;
constexpr int kStillHeight = 180;

// The lesson's picture at a second: a dark slate with the played part of the bar along its foot and a
// marker moving across it, tinted by the quality.
ui::ImagePtr drawStill(const core::MediaHeader& header, double second) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kStillWidth * kStillHeight * 4));
    // The played share stays between 0 and 1 even for a time past the end, and a duration of 0
    // counts as nothing played instead of dividing by zero. Second 25 of 100 gives 0.25, so the
    // bar ends at column 80 of 320.
    const double played = header.duration > 0 ? std::clamp(second / header.duration, 0.0, 1.0) : 0;
    const int barEnd = static_cast<int>(played * kStillWidth);
    const std::uint8_t tint = static_cast<std::uint8_t>(40 + std::min(header.quality, 30) * 3);
    for (int y = 0; y < kStillHeight; ++y)
        for (int x = 0; x < kStillWidth; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kStillWidth + x) * 4)];
            p[0] = 24, p[1] = 28, p[2] = static_cast<std::uint8_t>(tint), p[3] = 255;
            if (y >= kStillHeight - 8 && x < barEnd) p[0] = 41, p[1] = 204, p[2] = 216;
            // The marker is five columns wide, barEnd - 2 to barEnd + 2, and is cut off at the
            // picture's edges. It covers rows 21 to 159, so it never meets the bar in rows 172 to
            // 179.
            if (std::abs(x - barEnd) < 3 && y > 20 && y < kStillHeight - 20) p[0] = p[1] = p[2] = 230;
        }
    return ui::Image::fromPixels(kStillWidth, kStillHeight, std::move(rgba));
}

} // namespace

std::int64_t DWTools::getFileSizeWithPath(const std::string& path, std::string* error) {
    const core::PathStatus info = core::pathStatus(path);
    if (!info.exists()) {
        if (!error) return 0;
        *error = "cannot read the attributes of " + path;
        return -1;
    }
    return info.size;
}

ui::ImagePtr DWTools::getImage(const std::string& videoPath, double atTime, std::string* error) {
    if (videoPath.empty()) return nullptr;
    // A media time of atTime sixtieths of a second, truncated to whole sixtieths.
    const double second = std::trunc(atTime) / 60;
    std::string head(core::MediaHeader::kHeaderSize, '\0');
    std::ifstream file(videoPath, std::ios::binary);
    // A file shorter than the header makes read() fail, so decode() runs only on a full header's
    // worth of bytes.
    const bool read = file && file.read(head.data(), static_cast<std::streamsize>(head.size()));
    const auto header = read ? core::MediaHeader::decode(head) : std::nullopt;
    if (!header) {
        const std::string reason = "cannot take a picture of " + videoPath;
        core::log(core::format("%s():%d %s", {"getImage", std::to_string(__LINE__), reason}));
        if (error) *error = reason;
        return nullptr;
    }
    core::log(core::format("%s():%d picture of %s at %s s",
                           {"getImage", std::to_string(__LINE__), videoPath, std::to_string(second)}));
    return drawStill(*header, second);
}

bool DWTools::saveVideoThumbnailWithVideoPath(const std::string& videoPath, const std::string& toFile,
                                              std::string* error) {
    // Collected locally so that the log has the reason even when the caller passed no error
    // string.
    std::string reason;
    const auto picture = getImage(videoPath, 1.0, &reason);
    if (!picture) {
        // Without a video there is no picture to write, which is a failure too.
        if (reason.empty()) reason = "no video path";
        core::log(core::format("%s():%d ERROR get video thumbnail failed: %s",
                               {"saveVideoThumbnailWithVideoPath", std::to_string(__LINE__), reason}));
        if (error) *error = reason;
        return false;
    }
    core::writeFileAtomically(toFile, image::ImageEncoder::encodePng(*picture));
    core::log("thumbnail " + toFile);
    return true;
}

std::string DWTools::formatSecondsToString(std::int64_t seconds) {
    if (seconds < 0) return "00:00:00";
    char text[32];
    // 90061 seconds is a day, an hour, a minute and a second, and comes out as 01:01:01.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>((seconds % 86400) / 3600),
                  static_cast<int>((seconds % 3600) / 60), static_cast<int>(seconds % 60));
    return text;
}
