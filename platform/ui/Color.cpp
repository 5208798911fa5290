/*
 * Formats a colour as hex, clamping each component to 0..1 and rounding to 0..255, so 0.5 becomes
 * 80.
 */
#include "platform/ui/Color.h"

#include <cmath>
#include <cstdio>

namespace ui {

namespace {
int byte(double v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return static_cast<int>(std::lround(v * 255));
}
} // namespace

std::string Color::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

} // namespace ui
