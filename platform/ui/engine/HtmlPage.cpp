// The HTML engine: litehtml lays pages out, with a container of ours that measures and draws their text
// through the text engine. Programs link it through veltaro_ui; the shell loads it as a module
// (veltaro-html.so) the first time a page is laid out.
#include "platform/core/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/WebLinks.h"
#include "platform/ui/WebPage.h"

#include <litehtml.h>
#include <litehtml/el_text.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace ui {

namespace {

// The styles every page starts from, as a browser's own stylesheet gives them.
constexpr const char* kPageDefaults = R"(
html, address, blockquote, body, center, dd, div, dl, dt, fieldset, form, frameset, h1, h2, h3, h4,
h5, h6, noframes, ol, p, ul, pre, section, article, header, footer, nav, main, aside, figure,
figcaption, hr { display: block; }
head, script, style, title, meta, link, noscript, template { display: none; }
body { margin: 8px; }
p, blockquote, dl, figure, pre { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
ul, ol { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
b, strong, th { font-weight: bold; }
i, em, cite { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
a[href] { color: #0000EE; text-decoration: underline; }
center { text-align: center; }
pre { white-space: pre; }
hr { border-top: 1px solid #A0A0A0; margin-top: 0.5em; margin-bottom: 0.5em; }
table { display: table; border-spacing: 2px; }
caption { display: table-caption; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
img, video { display: inline-block; }
)";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A page without a document type is read in quirks mode, as the platform's browser reads it: the
// default margins of paragraphs, headings, lists and quotes give way at the top and the bottom of the
// body and of table cells, also through the first or last children that hold them. As defaults they
// yield to any margin the page sets itself.
std::string quirkyMargins() {
    static constexpr const char* kQuirky[] = {"p",  "h1", "h2", "h3", "h4",        "h5",
                                              "h6", "ul", "ol", "dl", "blockquote"};
    std::string css;
    for (const char* edge : {"first", "last"}) {
        std::string selectors;
        for (const char* container : {"body", "td"}) {
            for (const char* element : kQuirky) {
                std::string through;
                for (int depth = 0; depth < 3; ++depth) {
                    selectors += std::string(selectors.empty() ? "" : ",\n") + container + " > " + through +
                                 element + ":" + edge + "-child";
                    through += std::string(":") + edge + "-child > ";
                }
            }
        }
        css += selectors + " { margin-" + (std::string(edge) == "first" ? "top" : "bottom") + ": 0; }\n";
    }
    return css;
}

litehtml::context& pageContext(bool quirks) {
    static litehtml::context standards;
    static litehtml::context quirky;
    static std::once_flag once;
    std::call_once(once, [] {
        standards.load_master_stylesheet(kPageDefaults);
        quirky.load_master_stylesheet((std::string(kPageDefaults) + quirkyMargins()).c_str());
    });
    return quirks ? quirky : standards;
}

// Whether a page declares its document type (leading blanks and comments aside).
bool declaresDocumentType(const std::string& html) {
    std::size_t at = 0;
    while (true) {
        while (at < html.size() && isSpace(html[at]))
            ++at;
        if (html.compare(at, 4, "<!--") != 0) break;
        const std::size_t end = html.find("-->", at + 4);
        if (end == std::string::npos) return false;
        at = end + 3;
    }
    static const std::string kDoctype = "<!doctype";
    if (html.size() - at < kDoctype.size()) return false;
    for (std::size_t i = 0; i < kDoctype.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(html[at + i])) != kDoctype[i]) return false;
    return true;
}

Color colorOf(const litehtml::web_color& c) {
    return Color::rgb(c.red, c.green, c.blue, c.alpha / 255.0);
}

Rect rectOf(const litehtml::position& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
            static_cast<double>(p.height)};
}

struct PageFont {
    Font font;
    unsigned decoration = 0;
};

// The engine's view of our platform: fonts and text from the text engine, pictures named after
// their address as the image loader names them, drawing onto the canvas of the current draw.
class Container final : public litehtml::document_container {
public:
    Container(std::string baseUrl, double width) : m_baseUrl(std::move(baseUrl)), m_width(width) {}

    PageCanvas* canvas = nullptr;
    std::string title;
    std::optional<std::string> clicked;

    std::string resolve(const char* url) const { return resolveUrl(m_baseUrl, url ? url : ""); }

    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        auto font = std::make_unique<PageFont>();
        const double points = std::max(1, size);
        font->font = weight >= 600 ? Font::boldSystem(points) : Font::system(points);
        font->decoration = decoration;
        if (fm) {
            TextLayout probe = TextLayout::make("x", font->font);
            fm->height = static_cast<int>(std::lround(font->font.lineHeight()));
            fm->ascent = static_cast<int>(std::lround(probe.baseline()));
            fm->descent = fm->height - fm->ascent;
            fm->x_height = static_cast<int>(std::lround(points / 2));
            fm->draw_spaces = decoration != 0;
        }
        auto handle = reinterpret_cast<litehtml::uint_ptr>(font.get());
        m_fonts.push_back(std::move(font));
        return handle;
    }

    void delete_font(litehtml::uint_ptr handle) override {
        std::erase_if(m_fonts, [handle](const auto& f) {
            return reinterpret_cast<litehtml::uint_ptr>(f.get()) == handle;
        });
    }

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle) override {
        return static_cast<int>(std::ceil(textWidth(text ? text : "", fontOf(handle)) - 1e-9));
    }

    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr handle,
                   litehtml::web_color color, const litehtml::position& pos) override {
        auto* target = reinterpret_cast<PageCanvas*>(hdc);
        if (!target || !text) return;
        const auto* font = reinterpret_cast<const PageFont*>(handle);
        TextLayout layout = TextLayout::make(text, fontOf(handle), 1e9, 1, LineBreakMode::Clip);
        target->text(layout, {static_cast<double>(pos.x), static_cast<double>(pos.y)}, colorOf(color));
        if (font && (font->decoration & litehtml::font_decoration_underline) && !layout.lines().empty())
            target->fill(
                {static_cast<double>(pos.x), pos.y + layout.baseline() + 1, layout.lines()[0].width, 1},
                colorOf(color), 0);
    }

    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        auto* target = reinterpret_cast<PageCanvas*>(hdc);
        if (!target) return;
        Rect box = rectOf(marker.pos);
        switch (marker.marker_type) {
        case litehtml::list_style_type_disc:
        case litehtml::list_style_type_circle:
            target->fill(box, colorOf(marker.color), box.width() / 2);
            break;
        case litehtml::list_style_type_square:
            target->fill(box, colorOf(marker.color), 0);
            break;
        default:
            break;
        }
    }

    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*,
                        litehtml::size& size) override {
        const std::string url = resolve(src);
        Size known = WebPage::pictureSize(url).value_or(Image::named(url)->size());
        size.width = static_cast<int>(std::lround(known.width));
        size.height = static_cast<int>(std::lround(known.height));
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        auto* target = reinterpret_cast<PageCanvas*>(hdc);
        if (!target) return;
        Rect clip = rectOf(bg.clip_box);
        if (bg.image.empty()) {
            target->fill(clip, colorOf(bg.color), bg.border_radius.top_left_x);
            return;
        }
        if (bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
        target->pushClip(clip, bg.border_radius.top_left_x);
        target->image(
            *Image::named(resolveUrl(bg.baseurl.empty() ? m_baseUrl : resolve(bg.baseurl.c_str()), bg.image)),
            {static_cast<double>(bg.position_x), static_cast<double>(bg.position_y),
             static_cast<double>(bg.image_size.width), static_cast<double>(bg.image_size.height)});
        target->popClip();
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
                      bool) override {
        auto* target = reinterpret_cast<PageCanvas*>(hdc);
        if (!target) return;
        auto visible = [](const litehtml::border& b) {
            return b.width > 0 && b.style != litehtml::border_style_none &&
                   b.style != litehtml::border_style_hidden;
        };
        const double x = pos.x, y = pos.y, w = pos.width, h = pos.height;
        if (visible(borders.top))
            target->fill({x, y, w, static_cast<double>(borders.top.width)}, colorOf(borders.top.color), 0);
        if (visible(borders.bottom))
            target->fill({x, y + h - borders.bottom.width, w, static_cast<double>(borders.bottom.width)},
                         colorOf(borders.bottom.color), 0);
        if (visible(borders.left))
            target->fill({x, y, static_cast<double>(borders.left.width), h}, colorOf(borders.left.color), 0);
        if (visible(borders.right))
            target->fill({x + w - borders.right.width, y, static_cast<double>(borders.right.width), h},
                         colorOf(borders.right.color), 0);
    }

    void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
    void set_base_url(const litehtml::tchar_t* url) override {
        if (url && *url) m_baseUrl = resolve(url);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
        if (url && *url) clicked = resolve(url);
    }
    void set_cursor(const litehtml::tchar_t*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        if (tt == litehtml::text_transform_uppercase)
            for (auto& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (tt == litehtml::text_transform_lowercase)
            for (auto& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }

    // Stylesheets of other addresses are not fetched: a page is what it carries.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}

    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool,
                  bool) override {
        if (canvas) canvas->pushClip(rectOf(pos), radius.top_left_x);
        ++m_clips;
    }
    void del_clip() override {
        if (m_clips == 0) return;
        --m_clips;
        if (canvas) canvas->popClip();
    }

    void get_client_rect(litehtml::position& client) const override {
        client = {0, 0, static_cast<int>(m_width), static_cast<int>(Screen::size().height)};
    }

    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = static_cast<int>(m_width);
        media.height = static_cast<int>(Screen::size().height);
        media.device_width = static_cast<int>(Screen::size().width);
        media.device_height = static_cast<int>(Screen::size().height);
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "CN";
    }

    // Words end where a label's line may break (lineBreaksOf), so Chinese text wraps between its
    // characters but never before closing punctuation.
    void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& onWord,
                    const std::function<void(const litehtml::tchar_t*)>& onSpace) override {
        if (!text) return;
        const std::string_view s(text);
        // The text's characters and how many bytes each takes.
        std::u32string points;
        std::vector<std::size_t> lengths;
        std::size_t length = 1;
        for (std::size_t at = 0; at < s.size(); at += length) {
            points.push_back(codePointAt(s, at, length));
            lengths.push_back(length);
        }
        const std::vector<LineBreak> breaks = lineBreaksOf(points);
        std::string word;
        std::size_t at = 0;
        for (std::size_t k = 0; k < points.size(); at += lengths[k++]) {
            if (isSpace(s[at])) {
                if (!word.empty()) onWord(word.c_str());
                word.clear();
                const char space[2] = {s[at], 0};
                onSpace(space);
                continue;
            }
            word += s.substr(at, lengths[k]);
            const std::size_t next = at + lengths[k];
            if (breaks[k] != LineBreak::None && next < s.size() && !isSpace(s[next])) {
                onWord(word.c_str());
                word.clear();
            }
        }
        if (!word.empty()) onWord(word.c_str());
    }

private:
    Font fontOf(litehtml::uint_ptr handle) const {
        const auto* font = reinterpret_cast<const PageFont*>(handle);
        return font ? font->font : Font::system(16);
    }

    std::string m_baseUrl;
    double m_width;
    std::vector<std::unique_ptr<PageFont>> m_fonts;
    int m_clips = 0;
};

void visit(const litehtml::element::ptr& element,
           const std::function<bool(const litehtml::element::ptr&)>& f) {
    if (!element || !f(element)) return;
    for (std::size_t i = 0, n = element->get_children_count(); i < n; ++i)
        visit(element->get_child(static_cast<int>(i)), f);
}

// What laying a page out costs, roughly: each element as much as it is deep (its style is looked up
// through its ancestors), and 2.3 times more for each table around it, whose cells the engine lays out
// more than once (at their narrowest and widest, then in place): ten tables deep, one cell's text costs
// as much as 4,000 texts outside any table.
// `deepest` is how deep the deepest element stands (the root 1).
double layoutCost(const litehtml::element::ptr& root, double& deepest) {
    double cost = 0;
    deepest = 0;
    struct Pending {
        litehtml::element::ptr element;
        double weight;
        double depth;
    };
    std::vector<Pending> pending{{root, 1.0, 1.0}};
    while (!pending.empty()) {
        auto [element, weight, depth] = std::move(pending.back());
        pending.pop_back();
        if (!element) continue;
        cost += weight * depth;
        deepest = std::max(deepest, depth);
        const litehtml::style_display display = element->get_display();
        const bool table = display == litehtml::display_table || display == litehtml::display_inline_table;
        for (std::size_t i = 0, n = element->get_children_count(); i < n; ++i)
            pending.push_back(
                {element->get_child(static_cast<int>(i)), table ? weight * 2.3 : weight, depth + 1});
    }
    return cost;
}

// A cost as the log shows it: whole below 10^15, to three digits above (tables nested dozens deep cost
// more than any whole number type holds).
std::string costText(double cost) {
    char text[32];
    if (cost < 1e15)
        std::snprintf(text, sizeof text, "%.0f", cost);
    else
        std::snprintf(text, sizeof text, "%.3g", cost);
    return text;
}

bool isTextLeaf(const litehtml::element::ptr& element) {
    return dynamic_cast<litehtml::el_text*>(element.get()) != nullptr;
}

Rect unite(Rect a, Rect b) {
    const double x = std::min(a.minX(), b.minX()), y = std::min(a.minY(), b.minY());
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

std::string collapseBlanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (isSpace(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

// A page nested deeper than this is not laid out: the engine's time grows with the square of the depth
// (seconds at a few thousand) and its recursion with the depth itself, and no article nests so deep.
constexpr std::size_t kMaxNesting = 256;
// Nor one whose layout would cost more than this (layoutCost): a second or more. An article costs some
// thousands; tables nested ten deep around a line of text cost 1.8 million, twelve deep 12 million.
constexpr double kMaxLayoutCost = 2e6;

namespace {

using Names = std::set<std::string, std::less<>>;

// Elements that hold nothing: their start tag leaves nothing open.
const Names kEmpty = {"area",  "base",  "basefont", "bgsound", "br",    "col",    "embed",
                      "frame", "hr",    "image",    "img",     "input", "keygen", "link",
                      "meta",  "param", "source",   "track",   "wbr"};
// Elements whose start closes an open paragraph.
const Names kClosesParagraph = {
    "address", "article", "aside",    "blockquote", "center", "dd",      "details", "dialog",  "dir",  "div",
    "dl",      "dt",      "fieldset", "figcaption", "figure", "footer",  "form",    "h1",      "h2",   "h3",
    "h4",      "h5",      "h6",       "header",     "hgroup", "hr",      "li",      "listing", "main", "menu",
    "nav",     "ol",      "p",        "plaintext",  "pre",    "section", "summary", "ul",      "xmp"};
// Elements whose formatting goes on into the paragraphs and items after the one that closed them, until
// their own end tag.
const Names kFormatting = {"a",    "b", "big",   "code",   "em",     "font", "i",
                           "nobr", "s", "small", "strike", "strong", "tt",   "u"};
// Elements that keep the formatting opened inside them to themselves.
const Names kFormattingEdges = {"applet", "caption", "marquee", "object", "td", "template", "th"};
// Elements past which the start of a list item closes nothing and an unknown end tag looks no further.
const Names kSpecial = {
    "address",    "applet",  "area",   "article", "aside",     "base",     "basefont", "bgsound",
    "blockquote", "body",    "br",     "button",  "caption",   "center",   "col",      "colgroup",
    "dd",         "details", "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
    "figcaption", "figure",  "footer", "form",    "frame",     "frameset", "h1",       "h2",
    "h3",         "h4",      "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
    "html",       "iframe",  "img",    "input",   "keygen",    "li",       "link",     "listing",
    "main",       "marquee", "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
    "object",     "ol",      "p",      "param",   "plaintext", "pre",      "script",   "section",
    "select",     "source",  "style",  "summary", "table",     "tbody",    "td",       "template",
    "textarea",   "tfoot",   "th",     "thead",   "title",     "tr",       "track",    "ul",
    "wbr",        "xmp"};
// Elements past which an end tag does not look for its element.
const Names kScopeEdges = {"applet", "caption", "html", "marquee", "object", "table", "td", "template", "th"};
// Elements of SVG, and of MathML, whose content is read as HTML again.
const Names kHtmlInsideSvg = {"desc", "foreignobject", "title"};
const Names kHtmlInsideMath = {"mi", "mn", "mo", "ms", "mtext"};
// Start tags that end SVG or MathML content.
const Names kLeavesForeign = {"b",     "big",     "blockquote", "body", "br",     "center", "code", "dd",
                              "div",   "dl",      "dt",         "em",   "embed",  "font",   "h1",   "h2",
                              "h3",    "h4",      "h5",         "h6",   "head",   "hr",     "i",    "img",
                              "li",    "listing", "menu",       "meta", "nobr",   "ol",     "p",    "pre",
                              "ruby",  "s",       "small",      "span", "strike", "strong", "sub",  "sup",
                              "table", "tt",      "u",          "ul",   "var"};
const Names kTableParts = {"caption", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"};

constexpr std::size_t kNone = std::string::npos;

bool isHeading(std::string_view name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// The elements open at a point of a page, as the parser builds them from its tags: what a start tag
// closes first (an open paragraph, list item, cell or link), the parts of a table it implies, formatting
// that goes on past the element that closed it (up to three alike), and SVG or MathML content, whose
// tags may close themselves with "/>" (an HTML element's "/>" closes nothing). Where a case is rare, it
// errs on the deep side.
class OpenElements {
public:
    // How deep the next element would stand (the page's html and body aside).
    std::size_t depth() const { return m_open.size() + m_carried; }
    // Whether the tags so far would stop the parser itself.
    bool unreadable() const { return m_unreadable; }
    // Whether the current element's content is HTML (not SVG or MathML, where a style's text is markup).
    bool readsHtml() const { return m_open.empty() || !m_open.back().foreign || m_open.back().htmlInside; }

    void start(const std::string& name, std::string_view attributes, bool closesItself) {
        if (!readsHtml()) {
            if (!kLeavesForeign.contains(name)) {
                if (!closesItself) pushForeign(name, m_open.back().math, attributes);
                return;
            }
            while (!readsHtml())
                popTop();
        }
        if (name == "html" || name == "head" || name == "body") return;
        // The parser stops the program on a list opened inside an SVG or MathML element of that name.
        if (name == "select" && find([](const Element& e) { return e.foreign && e.name == "select"; },
                                     [](const Element&) { return false; }) != kNone)
            m_unreadable = true;
        if (name == "svg" || name == "math") {
            if (!closesItself) pushForeign(name, name == "math", attributes);
            return;
        }
        if (kClosesParagraph.contains(name)) popThrough(inScope("p", "button"));
        if (name == "col") return startTablePart(name);
        if (kEmpty.contains(name)) return;
        if (name == "li" || name == "dd" || name == "dt") {
            closeItem(name == "li" ? "li" : "dd", name == "li" ? "li" : "dt");
        } else if (isHeading(name) && !m_open.empty() && isHeading(html(m_open.back()))) {
            popTop();
        } else if (name == "a" || name == "nobr") {
            if (const std::size_t k = lastFormatting(name); k != kNone) endFormatting(k, true);
        } else if (name == "button") {
            popThrough(inScope("button"));
        } else if (name == "option" || name == "optgroup") {
            if (!m_open.empty() && html(m_open.back()) == "option") popTop();
            if (name == "optgroup" && !m_open.empty() && html(m_open.back()) == "optgroup") popTop();
        }
        if (name == "table" || kTableParts.contains(name)) {
            startTablePart(name);
        } else if (kFormatting.contains(name)) {
            // A fourth alike (same name and attributes) drops the first from what goes on.
            std::size_t alike = 0, first = kNone;
            for (std::size_t k = m_formatting.size(); k-- > 0 && !m_formatting[k].name.empty();)
                if (m_formatting[k].name == name && m_formatting[k].attributes == attributes) {
                    ++alike;
                    first = k;
                }
            if (alike >= 3) dropFormatting(first);
            m_formatting.push_back({name, std::string(attributes), ++m_lastId, true});
            m_open.push_back({name, false, m_lastId});
        } else {
            push(name, false);
        }
    }

    void end(const std::string& name) {
        if (name == "html" || name == "head" || name == "body" || name == "br") return;
        if (!m_open.empty() && m_open.back().foreign)
            for (std::size_t i = m_open.size(); i-- > 0 && m_open[i].foreign;)
                if (m_open[i].name == name) return popThrough(i);
        if (name == "p") return popThrough(inScope("p", "button"));
        if (name == "form") {
            // The form is no longer open, but what its end tag found open stays inside it.
            const std::size_t i = inScope("form");
            if (i == kNone) return;
            if (i + 1 == m_open.size())
                popTop();
            else
                m_open[i].name.clear();
            return;
        }
        if (kFormatting.contains(name))
            if (const std::size_t k = lastFormatting(name); k != kNone) return endFormatting(k, false);
        if (name == "table" || kTableParts.contains(name))
            return popThrough(find([&](const Element& e) { return html(e) == name; },
                                   [&](const Element& e) {
                                       return html(e) == "template" ||
                                              (name != "table" && html(e) == "table");
                                   }));
        if (isHeading(name))
            return popThrough(find([](const Element& e) { return isHeading(html(e)); },
                                   [this](const Element& e) { return edge(e, ""); }));
        if (kSpecial.contains(name)) {
            const std::size_t i = inScope(name, name == "li" ? "ol" : "", name == "li" ? "ul" : "");
            if (i != kNone && kFormattingEdges.contains(name)) {
                popThrough(i);
                return dropFormattingToEdge();
            }
            return popThrough(i);
        }
        popThrough(find([&](const Element& e) { return e.name == name; },
                        [this](const Element& e) { return special(e); }));
    }

private:
    struct Element {
        std::string name; // empty: closed, yet still around what follows it (a form's end tag)
        bool foreign = false;
        std::uint64_t formatting = 0; // its entry among the formatting, or 0
        bool math = false;            // of MathML (foreign: SVG otherwise)
        bool htmlInside = false;      // foreign, with HTML content
    };
    struct Formatting {
        std::string name; // empty: an element that keeps formatting inside (kFormattingEdges)
        std::string attributes;
        std::uint64_t id = 0;
        bool open = true; // false: closed, and opened again (one deeper) where content follows
    };

    static std::string_view html(const Element& e) { return e.foreign ? std::string_view() : e.name; }
    bool special(const Element& e) const { return e.foreign ? e.htmlInside : kSpecial.contains(e.name); }
    bool edge(const Element& e, std::string_view more, std::string_view more2 = "") const {
        if (e.foreign) return e.htmlInside;
        return kScopeEdges.contains(e.name) || (!more.empty() && e.name == more) ||
               (!more2.empty() && e.name == more2);
    }

    template <typename Match, typename Stop> std::size_t find(Match matches, Stop stops) const {
        for (std::size_t i = m_open.size(); i-- > 0;) {
            if (matches(m_open[i])) return i;
            if (stops(m_open[i])) return kNone;
        }
        return kNone;
    }
    // The nearest open HTML element of that name, not past an edge.
    std::size_t inScope(std::string_view name, std::string_view more = "",
                        std::string_view more2 = "") const {
        return find([&](const Element& e) { return html(e) == name; },
                    [&](const Element& e) { return edge(e, more, more2); });
    }

    void push(const std::string& name, bool foreign) {
        m_open.push_back({name, foreign, 0});
        if (!foreign && kFormattingEdges.contains(name)) m_formatting.push_back({});
    }
    void pushForeign(const std::string& name, bool math, std::string_view attributes) {
        Element e{name, true, 0, math};
        if (math) {
            std::string lower(attributes);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
                return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            });
            e.htmlInside = kHtmlInsideMath.contains(name) ||
                           (name == "annotation-xml" && lower.find("html") != std::string::npos);
        } else {
            e.htmlInside = kHtmlInsideSvg.contains(name);
        }
        m_open.push_back(std::move(e));
    }

    void popTop() {
        const Element e = std::move(m_open.back());
        m_open.pop_back();
        if (e.formatting != 0)
            for (auto& f : m_formatting)
                if (f.id == e.formatting && f.open) {
                    f.open = false;
                    ++m_carried;
                }
        // A cell or caption closes its formatting with it; an object only at its own end tag.
        if (!e.foreign && (e.name == "td" || e.name == "th" || e.name == "caption")) dropFormattingToEdge();
        // A closed form left on top holds nothing more.
        while (!m_open.empty() && m_open.back().name.empty())
            m_open.pop_back();
    }
    void popThrough(std::size_t i) {
        if (i == kNone) return;
        while (m_open.size() > i)
            popTop();
    }
    void popAbove(std::size_t i) { popThrough(i + 1); }

    void closeItem(std::string_view a, std::string_view b) {
        for (std::size_t i = m_open.size(); i-- > 0;) {
            const std::string_view name = html(m_open[i]);
            if (name == a || name == b) return popThrough(i);
            if (special(m_open[i]) && name != "address" && name != "div" && name != "p") return;
        }
    }

    void startTablePart(const std::string& name) {
        const auto notPast = [](const char* what) {
            return [what](const Element& e) { return html(e) == what; };
        };
        const std::size_t table =
            find([](const Element& e) { return html(e) == "table" || html(e) == "template"; },
                 [](const Element&) { return false; });
        // A template takes the parts of a table as they come.
        if (table != kNone && html(m_open[table]) == "template")
            return name == "col" ? void() : push(name, false);
        if (name == "table") {
            // A table straight inside another's rows closes that one.
            if (table != kNone && find(
                                      [](const Element& e) {
                                          return html(e) == "td" || html(e) == "th" || html(e) == "caption";
                                      },
                                      notPast("table")) == kNone)
                popThrough(table);
            return push(name, false);
        }
        if (table == kNone) return;                // outside a table these tags are dropped
        if (name == "col") return popAbove(table); // into a column group of its own
        if (name == "td" || name == "th" || name == "tr") {
            const std::size_t row = name == "tr" ? kNone : find(notPast("tr"), notPast("table"));
            if (row != kNone) {
                popAbove(row);
            } else {
                const std::size_t body = find(
                    [](const Element& e) {
                        return html(e) == "tbody" || html(e) == "thead" || html(e) == "tfoot";
                    },
                    notPast("table"));
                if (body != kNone) {
                    popAbove(body);
                } else {
                    popAbove(table);
                    push("tbody", false);
                }
                if (name != "tr") push("tr", false);
            }
            return push(name, false);
        }
        popAbove(table);
        push(name, false);
    }

    void dropFormattingToEdge() {
        while (!m_formatting.empty()) {
            const bool edgeEntry = m_formatting.back().name.empty();
            dropFormatting(m_formatting.size() - 1);
            if (edgeEntry) break;
        }
    }

    std::size_t lastFormatting(std::string_view name) const {
        for (std::size_t k = m_formatting.size(); k-- > 0 && !m_formatting[k].name.empty();)
            if (m_formatting[k].name == name) return k;
        return kNone;
    }
    void dropFormatting(std::size_t k) {
        const Formatting& f = m_formatting[k];
        if (!f.name.empty() && !f.open) --m_carried;
        if (!f.name.empty() && f.open)
            for (auto& e : m_open)
                if (e.formatting == f.id) e.formatting = 0;
        m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // A formatting element's end (or, when always, a new start of a link or nobr): it closes with what
    // it holds; when it holds a block, the block stays open (taking a copy of the formatting inside).
    void endFormatting(std::size_t k, bool always) {
        if (!m_formatting[k].open) return dropFormatting(k);
        const std::uint64_t id = m_formatting[k].id;
        const std::size_t i =
            find([id](const Element& e) { return e.formatting == id; }, [](const Element&) { return false; });
        if (i == kNone) return dropFormatting(k);
        bool block = false;
        for (std::size_t j = i + 1; j < m_open.size(); ++j) {
            if (edge(m_open[j], "") && !always) return;
            block = block || special(m_open[j]);
        }
        dropFormatting(k);
        if (block)
            m_open.erase(m_open.begin() + static_cast<std::ptrdiff_t>(i));
        else
            popThrough(i);
    }

    std::vector<Element> m_open;
    std::vector<Formatting> m_formatting;
    std::size_t m_carried = 0; // closed formatting that the content after it opens again
    std::uint64_t m_lastId = 0;
    bool m_unreadable = false;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Reads a tag's attributes from just after its name, as the parser does (a ">" inside quotes belongs to
// a value, a "/" to an unquoted one): where the ">" that ends the tag is (kNone when the page ends
// first), and whether "/>" ends it.
std::pair<std::size_t, bool> tagEnd(std::string_view html, std::size_t at) {
    while (at < html.size()) {
        const char c = html[at];
        if (c == '>') return {at, false};
        if (c == '/' && at + 1 < html.size() && html[at + 1] == '>') return {at + 1, true};
        if (c == '/' || isBlank(c)) {
            ++at;
            continue;
        }
        ++at; // an attribute's name, and its value if it has one
        while (at < html.size() && !isBlank(html[at]) && html[at] != '/' && html[at] != '>' &&
               html[at] != '=')
            ++at;
        while (at < html.size() && isBlank(html[at]))
            ++at;
        if (at >= html.size() || html[at] != '=') continue;
        ++at;
        while (at < html.size() && isBlank(html[at]))
            ++at;
        if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
            const std::size_t quote = html.find(html[at], at + 1);
            if (quote == std::string_view::npos) break;
            at = quote + 1;
        } else {
            while (at < html.size() && !isBlank(html[at]) && html[at] != '>')
                ++at;
        }
    }
    return {kNone, false};
}

// Where the end tag of a script or style starts, its name in any case ("</STYLE" ends a style too).
std::size_t findEndTag(std::string_view html, const std::string& name, std::size_t from) {
    for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
        const std::string_view candidate = html.substr(at + 2, name.size());
        if (std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return at;
    }
    return std::string_view::npos;
}

// Whether a tag named like `prefix` ("<script", "</script") stands at `at`, its name in any case.
bool tagAt(std::string_view html, std::size_t at, std::string_view prefix) {
    if (html.size() - at < prefix.size() + 1) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(html[at + k])) != prefix[k]) return false;
    const char after = html[at + prefix.size()];
    return isBlank(after) || after == '/' || after == '>';
}

// Where a script's text ends: at its end tag, but not at one inside "<!--<script>...-->", which the
// script holds as text.
std::size_t scriptEnd(std::string_view html, std::size_t at) {
    bool escaped = false, doubly = false;
    for (; at < html.size(); ++at) {
        if (!escaped && html.compare(at, 4, "<!--") == 0) {
            escaped = true;
            ++at; // its dashes may end it at once ("<!-->")
        } else if (escaped && html.compare(at, 3, "-->") == 0) {
            escaped = doubly = false;
            at += 2;
        } else if (tagAt(html, at, "</script")) {
            if (!doubly) return at;
            doubly = false;
        } else if (escaped && tagAt(html, at, "<script")) {
            doubly = true;
        }
    }
    return std::string_view::npos;
}

} // namespace

constexpr std::size_t kUnreadable = std::numeric_limits<std::size_t>::max();

// How deep a page's elements nest, as the parser will build them from its tags (OpenElements), the
// page's html and body aside; comments and the text of scripts and styles are skipped. It stops
// counting once past `limit`, and gives kUnreadable for tags that would stop the parser.
std::size_t nestingDepth(std::string_view html, std::size_t limit) {
    OpenElements open;
    std::size_t deepest = 0;
    std::size_t at = 0;
    while (deepest <= limit && (at = html.find('<', at)) != std::string_view::npos) {
        if (html.compare(at, 4, "<!--") == 0) {
            // "<!-->" and "<!--->" are whole comments; "--!>" ends one too.
            const std::size_t end = std::min(html.find("-->", at + 2), html.find("--!>", at + 2));
            if (end == std::string_view::npos) break;
            at = html.find('>', end) + 1;
            continue;
        }
        const bool closing = html.compare(at, 2, "</") == 0;
        std::size_t end = at + (closing ? 2 : 1);
        if (end >= html.size()) break;
        if (!std::isalpha(static_cast<unsigned char>(html[end]))) {
            // A document type, "<?..." and "</1..." are read up to the next ">"; any other "<" is text.
            if (html[at + 1] != '!' && html[at + 1] != '?' && !closing) {
                ++at;
                continue;
            }
            at = html.find('>', end);
            if (at == std::string_view::npos) break;
            ++at;
            continue;
        }
        // A tag's name runs to a blank, "/" or ">", as the parser reads it: "<style<head>" is no style.
        std::string name;
        while (end < html.size() && !isBlank(html[end]) && html[end] != '/' && html[end] != '>')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[end++])));
        const auto [close, closesItself] = tagEnd(html, end);
        if (close == kNone) break; // the page ends inside the tag, which is dropped
        at = close + 1;
        if (closing) {
            open.end(name);
            continue;
        }
        std::string_view attributes = html.substr(end, close - end);
        while (!attributes.empty() && (isBlank(attributes.front()) || attributes.front() == '/'))
            attributes.remove_prefix(1);
        while (!attributes.empty() && (isBlank(attributes.back()) || attributes.back() == '/'))
            attributes.remove_suffix(1);
        open.start(name, attributes, closesItself);
        if (open.unreadable()) return kUnreadable;
        deepest = std::max(deepest, open.depth());
        if ((name == "script" || name == "style") && open.readsHtml()) {
            // Their text is no markup, up to their end tag; one never closed holds nothing of the rest
            // from being counted.
            const std::size_t after = name == "script" ? scriptEnd(html, at) : findEndTag(html, name, at);
            if (after != std::string_view::npos) at = after;
        }
    }
    return deepest;
}

namespace {

// A page laid out by the engine.
class HtmlPage final : public WebPage {
public:
    HtmlPage(std::string baseUrl, double width) : m_container(std::move(baseUrl), width), m_width(width) {}
    ~HtmlPage() override {
        // The document releases its fonts through the container, so it goes first.
        m_document.reset();
    }

    static std::unique_ptr<WebPage> make(const std::string& html, const std::string& baseUrl, double width);

    double width() const override { return m_width; }
    double height() const override { return m_document->height(); }
    const std::string& title() const override { return m_container.title; }
    std::optional<ElementHeights> elementHeights(const std::string& id) const override;
    std::string text() const override;
    std::vector<Link> links() const override;
    std::optional<std::string> linkAt(Point point) const override;
    void draw(PageCanvas& canvas, Point origin, Rect clip) const override;
    std::vector<std::string> pictures() const override;

private:
    // Hit testing and drawing go through the container's state.
    mutable Container m_container;
    litehtml::document::ptr m_document;
    double m_width;
};

} // namespace

std::unique_ptr<WebPage> HtmlPage::make(const std::string& html, const std::string& baseUrl, double width) {
    auto page = std::make_unique<HtmlPage>(baseUrl, std::max(1.0, width));
    // The engine reads text up to its first zero byte.
    std::string source = html.substr(0, html.find('\0'));
    if (const std::size_t depth = nestingDepth(source, kMaxNesting); depth > kMaxNesting) {
        core::log((depth == kUnreadable ? std::string("网页标签无法解析")
                                        : "网页嵌套超过 " + std::to_string(kMaxNesting) + " 层") +
                  "，不排版: " + baseUrl);
        return nullptr;
    }
    page->m_document = litehtml::document::createFromString(source.c_str(), &page->m_container,
                                                            &pageContext(!declaresDocumentType(source)));
    if (!page->m_document) return nullptr;
    double deepest = 0;
    const double cost = layoutCost(page->m_document->root(), deepest);
    // What the tags did not tell: the html and body elements, and a word or a generated one inside the
    // deepest, stand around and below it.
    if (deepest > kMaxNesting + 4) {
        core::log("网页嵌套超过 " + std::to_string(kMaxNesting) + " 层，不排版: " + baseUrl);
        return nullptr;
    }
    if (cost > kMaxLayoutCost) {
        core::log("网页排版代价 " + costText(cost) + "，超过 " + costText(kMaxLayoutCost) +
                  "，不排版: " + baseUrl);
        return nullptr;
    }
    page->m_document->render(static_cast<int>(page->m_width));
    return page;
}

std::optional<WebPage::ElementHeights> HtmlPage::elementHeights(const std::string& id) const {
    litehtml::element::ptr found;
    visit(m_document->root(), [&](const litehtml::element::ptr& e) {
        if (found) return false;
        const char* own = isTextLeaf(e) ? nullptr : e->get_attr("id");
        if (own && id == own) found = e;
        return !found;
    });
    if (!found) return std::nullopt;
    const litehtml::position& content = found->get_position();
    ElementHeights h;
    h.client = content.height + found->padding_top() + found->padding_bottom();
    h.offset = h.client + found->border_top() + found->border_bottom();
    litehtml::size inner;
    found->calc_document_size(inner, 0, 0);
    h.scroll = std::max(h.client, static_cast<double>(inner.height - found->top()));
    return h;
}

std::string HtmlPage::text() const {
    std::string out;
    auto newline = [&out] {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        if (!out.empty() && out.back() != '\n') out += '\n';
    };
    std::function<void(const litehtml::element::ptr&)> walk = [&](const litehtml::element::ptr& e) {
        if (!e || e->get_display() == litehtml::display_none) return;
        if (e->is_break()) {
            newline();
            return;
        }
        if (isTextLeaf(e)) {
            std::string piece;
            e->get_text(piece);
            for (char c : piece) {
                if (isSpace(c)) {
                    if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
                } else {
                    out += c;
                }
            }
            return;
        }
        const bool block = e->get_display() != litehtml::display_inline &&
                           e->get_display() != litehtml::display_inline_text &&
                           e->get_display() != litehtml::display_inline_block;
        if (block) newline();
        for (std::size_t i = 0, n = e->get_children_count(); i < n; ++i)
            walk(e->get_child(static_cast<int>(i)));
        if (block) newline();
    };
    walk(m_document->root());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

std::vector<WebPage::Link> HtmlPage::links() const {
    std::vector<Link> out;
    visit(m_document->root(), [&](const litehtml::element::ptr& e) {
        if (isTextLeaf(e) || e->get_display() == litehtml::display_none) return false;
        const char* tag = e->get_tagName();
        const char* href = e->get_attr("href");
        if (!tag || std::string(tag) != "a" || !href || !*href) return true;
        Link link;
        std::string text;
        e->get_text(text);
        link.text = collapseBlanks(text);
        while (!link.text.empty() && link.text.front() == ' ')
            link.text.erase(0, 1);
        link.url = m_container.resolve(href);
        bool first = true;
        visit(e, [&](const litehtml::element::ptr& inner) {
            if (!isTextLeaf(inner)) return true;
            Rect r = rectOf(inner->get_placement());
            if (r.isEmpty()) return false;
            link.frame = first ? r : unite(link.frame, r);
            first = false;
            return false;
        });
        out.push_back(std::move(link));
        return true;
    });
    return out;
}

std::optional<std::string> HtmlPage::linkAt(Point point) const {
    auto& container = m_container;
    container.clicked.reset();
    litehtml::position::vector redraw;
    const int x = static_cast<int>(std::floor(point.x)), y = static_cast<int>(std::floor(point.y));
    m_document->on_lbutton_down(x, y, x, y, redraw);
    m_document->on_lbutton_up(x, y, x, y, redraw);
    return container.clicked;
}

std::vector<std::string> HtmlPage::pictures() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    visit(m_document->root(), [&](const litehtml::element::ptr& e) {
        if (isTextLeaf(e)) return false;
        const char* tag = e->get_tagName();
        const char* src = e->get_attr("src");
        if (tag && std::string(tag) == "img" && src && *src) {
            std::string url = m_container.resolve(src);
            if (seen.insert(url).second) out.push_back(std::move(url));
        }
        return true;
    });
    return out;
}

void HtmlPage::draw(PageCanvas& canvas, Point origin, Rect clip) const {
    auto& container = m_container;
    container.canvas = &canvas;
    litehtml::position area(static_cast<int>(std::floor(clip.x())), static_cast<int>(std::floor(clip.y())),
                            static_cast<int>(std::ceil(clip.width())) + 1,
                            static_cast<int>(std::ceil(clip.height())) + 1);
    m_document->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), static_cast<int>(std::lround(origin.x)),
                     static_cast<int>(std::lround(origin.y)), &area);
    container.canvas = nullptr;
}

} // namespace ui

// The module's entry point.
extern "C" ui::WebPageMaker veltaroHtmlEngine() {
    return &ui::HtmlPage::make;
}

// The engine linked into the program itself.
ui::WebPageMaker ui::openHtmlEngine() {
    return veltaroHtmlEngine();
}
