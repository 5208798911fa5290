/*
 * Gates lines to the platform log behind one process-wide atomic flag, which starts off and may be
 * switched from another thread.
 */
#include "platform/services/VideoDebugLog.h"

#include "platform/core/Log.h"

#include <atomic>

namespace services {

namespace {
std::atomic<bool> g_httpLog{false};
}

void VideoDebugLog::setHttpLogEnabled(bool enabled) {
    g_httpLog = enabled;
}

bool VideoDebugLog::isHttpLogEnabled() {
    return g_httpLog;
}

void VideoDebugLog::logHttp(const char* line) {
    // A null line is dropped even while the switch is on.
    if (g_httpLog && line) core::log(line);
}

} // namespace services
