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
double layoutCost(const litehtml::element::ptr& root) {
    double cost = 0;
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
        const litehtml::style_display display = element->get_display();
        const bool table = display == litehtml::display_table || display == litehtml::display_inline_table;
        for (std::size_t i = 0, n = element->get_children_count(); i < n; ++i)
            pending.push_back(
                {element->get_child(static_cast<int>(i)), table ? weight * 2.3 : weight, depth + 1});
    }
    return cost;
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

} // namespace

// How deep a page's elements nest, as far as its tags tell: a start tag of an element that only its end
// tag closes counts one deeper, the end tag one shallower. Elements without content (br, img) and those a
// later tag may close on its own (p, li, td) are not counted; comments and the text of scripts and styles
// are skipped.
std::size_t nestingDepth(std::string_view html) {
    static const std::set<std::string, std::less<>> kUncounted = {
        "!doctype", "area",     "base",  "body",  "br",    "col",   "colgroup", "dd",   "dt",
        "embed",    "head",     "hr",    "html",  "img",   "input", "li",       "link", "meta",
        "option",   "optgroup", "p",     "param", "rb",    "rp",    "rt",       "rtc",  "source",
        "tbody",    "td",       "tfoot", "th",    "thead", "tr",    "track",    "wbr"};
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        if (html.substr(at, 4) == "<!--") {
            const std::size_t end = html.find("-->", at + 4);
            if (end == std::string_view::npos) break;
            at = end + 3;
            continue;
        }
        const bool closing = at + 1 < html.size() && html[at + 1] == '/';
        std::size_t end = at + 1 + (closing ? 1 : 0);
        // A tag's name runs to a blank, "/" or ">", as the parser reads it: "<style<head>" is no style.
        std::string name;
        while (end < html.size() && !std::isspace(static_cast<unsigned char>(html[end])) &&
               html[end] != '/' && html[end] != '>')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[end++])));
        const std::size_t close = html.find('>', end);
        if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '!') ||
            close == std::string_view::npos) {
            ++at;
            continue;
        }
        at = close + 1;
        if (!closing && (name == "script" || name == "style")) {
            // Their text is no markup, up to their end tag; one never closed holds nothing of the rest
            // from being counted.
            if (const std::size_t after = findEndTag(html, name, at); after != std::string_view::npos)
                at = after;
            continue;
        }
        if (html[close - 1] == '/' || kUncounted.contains(name)) continue;
        if (closing)
            depth -= depth > 0 ? 1 : 0;
        else
            deepest = std::max(deepest, ++depth);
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
    if (const std::size_t depth = nestingDepth(source); depth > kMaxNesting) {
        core::log("网页嵌套 " + std::to_string(depth) + " 层，超过 " + std::to_string(kMaxNesting) +
                  " 层，不排版: " + baseUrl);
        return nullptr;
    }
    page->m_document = litehtml::document::createFromString(source.c_str(), &page->m_container,
                                                            &pageContext(!declaresDocumentType(source)));
    if (!page->m_document) return nullptr;
    if (const double cost = layoutCost(page->m_document->root()); cost > kMaxLayoutCost) {
        core::log("网页排版代价 " + std::to_string(static_cast<long long>(cost)) + "，超过 " +
                  std::to_string(static_cast<long long>(kMaxLayoutCost)) + "，不排版: " + baseUrl);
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
