#pragma once

#include "platform/ui/Image.h"

#include <cstdint>
#include <string>

// File size, a still of a lesson video, its thumbnail file and the clock text of a number of seconds.
class DWTools {
public:
    // The size in bytes; -1 when an error was asked for and the file cannot be read, else 0 then.
    static std::int64_t getFileSizeWithPath(const std::string& path, std::string* error = nullptr);
    // The picture of a lesson video (a ".pcm" file) at a time counted in sixtieths of a second;
    // nothing without a path, or with the reason in `error` for a file that is no lesson video.
    static ui::ImagePtr getImage(const std::string& videoPath, double atTime, std::string* error = nullptr);
    // Writes the still at 1/60 s as a PNG file; a missing video path is a failure.
    static bool saveVideoThumbnailWithVideoPath(const std::string& videoPath, const std::string& toFile,
                                                std::string* error = nullptr);
    // "%02d:%02d:%02d", hours starting again every day; "00:00:00" for a negative number.
    static std::string formatSecondsToString(std::int64_t seconds);
};
