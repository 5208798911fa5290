/*
 * Turns a picture's words, size, style and seed into PNG bytes with cairo for shapes and pango for
 * text. A request first looks in a store of finished pictures; on a miss the size is checked, the
 * seed is hashed to a palette, and the routine for the style paints onto a fresh surface that is
 * then encoded into a string. The style routines measure a text before drawing it wherever its
 * position depends on its height. One mutex covers both the store and the drawing, and an empty
 * string stands for failure throughout.
 */
#include "PngImage.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace server {

namespace {

// Bounds the memory of one drawing: at four bytes a pixel, a 2048 by 2048 surface takes 16 MiB. A
// side of exactly 2048 is still accepted.
constexpr int kLargestSide = 2048;
constexpr const char* kFont = "WenQuanYi Micro Hei,Noto Sans CJK SC,sans-serif";

struct Rgb {
    double r, g, b;
};

struct Palette {
    Rgb light, deep;
};

Rgb rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// The application's accent and its companions, each a light and a deep shade.
const std::vector<Palette>& palettes() {
    // A seed's colours follow from its hash modulo the length of this list, so adding, removing or
    // reordering entries recolours existing pictures.
    static const std::vector<Palette> kPalettes = {
        {rgb(44, 207, 219), rgb(22, 140, 152)}, {rgb(79, 157, 247), rgb(40, 96, 190)},
        {rgb(255, 159, 67), rgb(214, 96, 16)},  {rgb(124, 108, 242), rgb(76, 58, 186)},
        {rgb(242, 99, 123), rgb(184, 50, 80)},  {rgb(52, 195, 143), rgb(24, 132, 92)},
        {rgb(240, 170, 40), rgb(196, 120, 8)},
    };
    return kPalettes;
}

// FNV-1a: the same seed gives the same colours on every build.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    // The bytes must be unsigned: a sign-extended UTF-8 byte would flip the upper bits of the hash
    // and make it differ between platforms. The multiplication wraps at 32 bits, as the hash
    // expects.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void setColor(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius past half the shorter side would make the corners overlap: a box of 100 by 20 with
    // a radius of 30 gets 10, a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path the first arc would be joined by a line to a current point left by
    // earlier text. The arcs run clockwise from the top right; cairo adds the straight sides
    // between them, and closing the path adds the top.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void gradientFill(cairo_t* cr, double w, double h, const Palette& p, bool diagonal) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, diagonal ? w : 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, p.light.r, p.light.g, p.light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, p.deep.r, p.deep.g, p.deep.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to its source, so this gives up only ours.
    cairo_pattern_destroy(g);
}

void circle(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    // Needs a path without a current point, or cairo draws a line from there to the arc. The
    // callers draw circles before any text, and each fill clears the path for the next.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

// Callers fill this by position, as in {unit * 1.0, false, white, 0.9, 2} for two lines at 90%
// opacity, so the order of the fields matters. The size is in pixels.
struct TextStyle {
    double size;
    bool bold = false;
    Rgb color = rgb(255, 255, 255);
    double alpha = 1;
    int lines = 1; // the most lines; the last ends with an ellipsis
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
};

// Text in a box of the given width from (x, y); answers the height it took.
double text(cairo_t* cr, const std::string& words, double x, double y, double width, const TextStyle& style) {
    // Pango gives even an empty layout the height of a line; answering 0 keeps callers that add up
    // heights from leaving a gap.
    if (words.empty() || width <= 0) return 0;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // A negative height is a number of lines, counted for each paragraph, and takes effect only
    // together with the width and the ellipsis set here.
    pango_layout_set_height(layout, -style.lines);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, style.alignment);
    pango_layout_set_text(layout, words.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    setColor(cr, style.color, style.alpha);
    // The layout hangs from this point by its top left corner, so y is the top of the text, not
    // its baseline.
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    return h;
}

// Runs the real text() under an empty clip: the wrapping, and so the height, is the same as when
// drawn, but no pixel changes. The restore brings back the clip and the colour.
double textHeight(cairo_t* cr, const std::string& words, double width, const TextStyle& style) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    double h = text(cr, words, 0, 0, width, style);
    cairo_restore(cr);
    return h;
}

void drawBanner(cairo_t* cr, double w, double h, const Palette& p, const PictureSpec& picture) {
    gradientFill(cr, w, h, p, true);
    const Rgb white = rgb(255, 255, 255);
    circle(cr, w * 0.86, h * 0.18, h * 0.55, white, 0.10);
    circle(cr, w * 0.95, h * 0.95, h * 0.35, white, 0.08);
    circle(cr, w * 0.05, h * 1.02, h * 0.30, white, 0.07);
    // Sizes follow the height alone: at 360 pixels the unit is 20, the title 42 pixels and the
    // button 140 by 44, ending 40 above the bottom edge.
    const double unit = h / 18;
    // The school's name on a light pill, top left.
    TextStyle tag{unit * 0.9, true, white};
    roundedRect(cr, unit * 1.6, unit * 1.6, unit * 7.4, unit * 1.8, unit * 0.9);
    setColor(cr, white, 0.22);
    cairo_fill(cr);
    text(cr, "Veltaro网校", unit * 2.2, unit * 1.85, unit * 7, tag);
    TextStyle title{unit * 2.1, true, white};
    title.lines = 2;
    const double titleWidth = w * 0.72;
    const double titleHeight = textHeight(cr, picture.title, titleWidth, title);
    double y = h * 0.48 - titleHeight / 2;
    text(cr, picture.title, unit * 1.8, y, titleWidth, title);
    y += titleHeight + unit * 0.6;
    if (!picture.detail.empty())
        text(cr, picture.detail, unit * 1.8, y, titleWidth, {unit * 1.0, false, white, 0.9, 2});
    // A way on, bottom left.
    const double bw = unit * 7, bh = unit * 2.2;
    roundedRect(cr, unit * 1.8, h - unit * 2 - bh, bw, bh, bh / 2);
    setColor(cr, white);
    cairo_fill(cr);
    TextStyle go{unit * 0.95, true, p.deep};
    go.alignment = PANGO_ALIGN_CENTER;
    // The label is centred by an assumed line height of 1.35 units: (2.2 - 1.35) / 2 puts it 0.425
    // units below the button's top.
    text(cr, "立即了解 ›", unit * 1.8, h - unit * 2 - bh + (bh - unit * 1.35) / 2, bw, go);
}

void drawTile(cairo_t* cr, double w, double h, const Palette& p, const PictureSpec& picture) {
    gradientFill(cr, w, h, p, true);
    const Rgb white = rgb(255, 255, 255);
    circle(cr, w * 0.92, h * 0.12, h * 0.45, white, 0.10);
    circle(cr, w * 0.08, h * 1.05, h * 0.35, white, 0.08);
    const double unit = h / 10;
    const double margin = unit * 0.9;
    double y = margin;
    if (!picture.detail.empty())
        y += text(cr, picture.detail, margin, y, w - 2 * margin, {unit * 0.75, false, white, 0.9});
    TextStyle title{unit * 1.25, true, white};
    title.lines = 3;
    // The title is centred on 42% of the height but starts at least half a unit below the detail.
    // With h = 200, a title 90 high would start at 39; if the detail ends at 38, it starts at 48
    // instead.
    const double titleHeight = textHeight(cr, picture.title, w - 2 * margin, title);
    // Above the middle: screens lay a band with the name over the lower part of some pictures.
    text(cr, picture.title, margin, std::max(y + unit * 0.5, h * 0.42 - titleHeight / 2), w - 2 * margin, title);
}

void drawCover(cairo_t* cr, double w, double h, const Palette& p, const PictureSpec& picture) {
    setColor(cr, p.deep);
    cairo_paint(cr);
    const Rgb white = rgb(255, 255, 255);
    const double spine = w * 0.07;
    cairo_rectangle(cr, 0, 0, spine, h);
    setColor(cr, rgb(0, 0, 0), 0.18);
    cairo_fill(cr);
    // The light panel spans 10% to 60% of the height, so the title below, centred on 35%, sits in
    // its middle.
    cairo_rectangle(cr, spine, h * 0.1, w - spine, h * 0.5);
    setColor(cr, p.light);
    cairo_fill(cr);
    const double margin = w * 0.09;
    const double left = spine + margin;
    const double width = w - left - margin;
    TextStyle title{w * 0.095, true, white};
    title.lines = 4;
    const double titleHeight = textHeight(cr, picture.title, width, title);
    text(cr, picture.title, left, h * 0.35 - titleHeight / 2, width, title);
    // Below a height of 125 the rule would be thinner than a pixel, hence the minimum.
    cairo_rectangle(cr, left, h * 0.68, w * 0.18, std::max(1.0, h * 0.008));
    setColor(cr, white, 0.8);
    cairo_fill(cr);
    TextStyle author{w * 0.062, false, white, 0.92};
    author.lines = 2;
    text(cr, picture.detail, left, h * 0.72, width, author);
    text(cr, "Veltaro网校 推荐", left, h * 0.9, width, {w * 0.05, false, white, 0.7});
}

// Only the disc is painted, so the corners keep the transparency of a new surface. That is why the
// gradient is set up here: gradientFill would cover the whole picture.
void drawPortrait(cairo_t* cr, double w, double h, const Palette& p, const PictureSpec& picture) {
    const double r = std::min(w, h) / 2;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, p.light.r, p.light.g, p.light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, p.deep.r, p.deep.g, p.deep.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    const std::string initials = initialsOf(picture.title);
    TextStyle style{r * 0.9, true, rgb(255, 255, 255)};
    style.alignment = PANGO_ALIGN_CENTER;
    const double th = textHeight(cr, initials, w, style);
    text(cr, initials, 0, (h - th) / 2, w, style);
}

// Cairo hands over the PNG in pieces, in order; the closure is the string that draw() collects
// them in.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string draw(const PictureSpec& picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kLargestSide || picture.height > kLargestSide)
        return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    const auto& all = palettes();
    const Palette& palette = all[hashOf(picture.seed) % all.size()];
    const double w = picture.width, h = picture.height;
    switch (picture.style) {
    case PictureStyle::Banner:
        drawBanner(cr, w, h, palette, picture);
        break;
    case PictureStyle::Tile:
        drawTile(cr, w, h, palette, picture);
        break;
    case PictureStyle::Cover:
        drawCover(cr, w, h, palette, picture);
        break;
    case PictureStyle::Portrait:
        drawPortrait(cr, w, h, palette, picture);
        break;
    }
    cairo_destroy(cr);
    std::string png;
    // A failed write may already have appended some pieces, so they are dropped rather than
    // returned as a broken PNG.
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &png) != CAIRO_STATUS_SUCCESS) png.clear();
    cairo_surface_destroy(surface);
    return png;
}

// The length of the UTF-8 character that starts with this byte (1 for a stray byte).
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

std::string initialsOf(const std::string& name) {
    std::size_t start = name.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "?";
    const auto lead = static_cast<unsigned char>(name[start]);
    // A first character outside ASCII is taken whole and alone: "王小明" gives the three bytes of
    // "王". The minimum keeps the length within a name that ends in the middle of a character.
    if (lead >= 0x80) return name.substr(start, std::min(characterLength(lead), name.size() - start));
    std::string initials;
    bool atWordStart = true;
    // Any character that is not a letter or digit ends a word, and digits count as initials: "ada
    // k. lovelace" gives "AK", "o'neil" gives "ON", "3rd floor" gives "3F".
    for (char c : name.substr(start)) {
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letter && atWordStart && initials.size() < 2)
            initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        atWordStart = !letter;
    }
    return initials.empty() ? "?" : initials;
}

std::string drawnPng(const PictureSpec& picture) {
    using Key = std::tuple<int, int, int, std::string, std::string, std::string>;
    // Nothing is ever evicted: once 256 pictures are kept, further ones are drawn anew on each
    // request.
    constexpr std::size_t kMostKept = 256;
    static std::mutex mutex;
    static std::map<Key, std::string> kept;
    // Every field of the spec is part of the key. A new field that changes the drawing must join
    // it, or a picture drawn for other values would be returned.
    const Key key{static_cast<int>(picture.style), picture.width, picture.height, picture.title, picture.detail, picture.seed};
    // One picture at a time: pango's font set-up is shared, and a picture is drawn once anyway.
    std::lock_guard lock(mutex);
    if (auto found = kept.find(key); found != kept.end()) return found->second;
    std::string png = draw(picture);
    // An empty result is not kept, so a drawing that failed is tried again on the next request.
    if (kept.size() < kMostKept && !png.empty()) kept.emplace(key, png);
    return png;
}

} // namespace server
