#pragma once

namespace ui {
class View;
}

namespace render {

class Painter;

// What a view of each kind draws of its own, in its bounds, over its background: a label's text, a
// button's image and title, a field's text, an image, a web page's text, a tab's item, the parts of
// switches, sliders, page and segmented controls. drawAbove adds what lies over the subviews (a
// table row's separator and accessory).
class ViewContent {
public:
    static void draw(Painter& painter, ui::View& view);
    static void drawAbove(Painter& painter, ui::View& view);
};

} // namespace render
