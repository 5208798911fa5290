#pragma once

namespace services {

// The hosted-video client's switch for logging its HTTP traffic to the platform log.
class VideoDebugLog {
public:
    static void setHttpLogEnabled(bool enabled);
    static bool isHttpLogEnabled();
    // Writes line to the platform log when the switch is on.
    static void logHttp(const char* line);
};

} // namespace services
