#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// The main screen. Every frame of the application is computed from a 320 x 568 point design scaled to
// this screen; the size is configurable (the shell's --screen, the test fixture), 320 x 568 by default.
class Screen {
public:
    static constexpr double kDesignWidth = 320;
    static constexpr double kDesignHeight = 568;

    static Size size();
    static Rect bounds() { return {{0, 0}, size()}; }
    static double width() { return size().width; }
    static double height() { return size().height; }
    // Sizes that are not positive are refused and leave the screen as it was.
    static void setSize(Size size);
    static void reset() { setSize({kDesignWidth, kDesignHeight}); }
};

// A length of the design scaled with the screen width: x * width / 320.
double scaleWidth(double x);
// A length of the design scaled with the screen height: y * height / 568.
double scaleHeight(double y);
// A length given in 960ths of the screen height: y * height / 960.
double scaleHeight960(double y);
// A design rectangle with x and width scaled by width, y and height by height.
Rect scaleRect(double x, double y, double w, double h);
// A design rectangle with every part scaled by the screen width.
Rect scaleRectByWidth(double x, double y, double w, double h);

} // namespace ui
