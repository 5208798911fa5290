/*
 * Holds one process-wide screen size and converts design lengths by their ratio to it, reading the
 * size at each call, so frames computed before setSize keep their old values.
 */
#include "platform/ui/Screen.h"

namespace ui {

namespace {
Size& screenSize() {
    // Built on first use, so static initialisers elsewhere can already call it.
    static Size size{Screen::kDesignWidth, Screen::kDesignHeight};
    return size;
}
} // namespace

Size Screen::size() {
    return screenSize();
}

void Screen::setSize(Size size) {
    if (size.width <= 0 || size.height <= 0) return;
    screenSize() = size;
}

double scaleWidth(double x) {
    return x * Screen::width() / Screen::kDesignWidth;
}

double scaleHeight(double y) {
    return y * Screen::height() / Screen::kDesignHeight;
}

double scaleHeight960(double y) {
    return y * Screen::height() / 960;
}

Rect scaleRect(double x, double y, double w, double h) {
    return {scaleWidth(x), scaleHeight(y), scaleWidth(w), scaleHeight(h)};
}

Rect scaleRectByWidth(double x, double y, double w, double h) {
    return {scaleWidth(x), scaleWidth(y), scaleWidth(w), scaleWidth(h)};
}

} // namespace ui
