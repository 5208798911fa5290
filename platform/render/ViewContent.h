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
    // Whether all a view draws, its background, content and border, lies in its bounds: a view
    // without subviews that is a label (its text is cut at its bounds) or a plain view or tap area
    // (no content of its own). Others may draw past them (an image filling its aspect, subviews).
    static bool staysInBounds(ui::View& view);
};

} // namespace render
