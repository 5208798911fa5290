/*
 * Supplies wall time as fractional seconds, and a process-wide offset that CivilDate::atSeconds
 * adds before splitting time into days.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace core {

namespace {
int g_timeZoneOffset = 8 * 3600;
}

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int timeZoneOffset() {
    return g_timeZoneOffset;
}
void setTimeZoneOffset(int seconds) {
    g_timeZoneOffset = seconds;
}

} // namespace core
