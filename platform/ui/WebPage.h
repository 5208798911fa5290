#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Where a page draws: the renderer gives one of these to WebPage::draw.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;
    virtual void fill(Rect rect, Color color, double radius) = 0;
    // A laid-out text whose first line's top-left corner is at the point.
    virtual void text(const TextLayout& layout, Point topLeft, Color color) = 0;
    virtual void image(const Image& image, Rect rect) = 0;
    virtual void pushClip(Rect rect, double radius) = 0;
    virtual void popClip() = 0;
};

// A web page parsed and laid out by the HTML engine at a width, its text measured and drawn by the
// text engine. Everything a person or a script reads of the page comes from this layout: its height,
// an element's height, its text, its links and where they are. Addresses in the page are made
// absolute against the page's own address. The engine (litehtml and its parser) is opened the first
// time a page is laid out (through openHtmlEngine) and kept until the process ends.
class WebPage {
public:
    struct Link {
        std::string text; // what a person reads, blanks collapsed
        std::string url;  // absolute
        Rect frame;       // in page coordinates: the union of its text's boxes
    };
    // An element's heights as scripts read them: the border box, the padding box, and the content
    // with its padding when it runs taller.
    struct ElementHeights {
        double offset = 0;
        double client = 0;
        double scroll = 0;
    };

    virtual ~WebPage() = default;
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // The page laid out at the width; any text makes a page (the engine mends broken markup). Nothing
    // when the engine cannot be opened (logged) or refuses the page.
    static std::unique_ptr<WebPage> make(const std::string& html, const std::string& baseUrl, double width);

    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual const std::string& title() const = 0;
    virtual std::optional<ElementHeights> elementHeights(const std::string& id) const = 0;
    virtual std::string text() const = 0;
    virtual std::vector<Link> links() const = 0;
    // The address of the link under a point of the page (its coordinates), if any.
    virtual std::optional<std::string> linkAt(Point point) const = 0;
    // Draws the page with its origin at origin; only what lies in clip (canvas coordinates) is drawn.
    virtual void draw(PageCanvas& canvas, Point origin, Rect clip) const = 0;
    // The absolute addresses of the page's pictures (its <img> elements), each once.
    virtual std::vector<std::string> pictures() const = 0;

    // The sizes of pictures that have come, in pixels (a page's unit), shared by every page laid out
    // after. A picture whose size is not known lays out at 0 x 0, as on the platform before it
    // arrives; one that could not be had is recorded as 0 x 0.
    static void setPictureSize(const std::string& url, Size size);
    static bool knowsPicture(const std::string& url);
    static std::optional<Size> pictureSize(const std::string& url);
    static void forgetPictures();

protected:
    WebPage() = default;
};

// What the HTML engine makes a page with.
using WebPageMaker = std::unique_ptr<WebPage> (*)(const std::string& html, const std::string& baseUrl,
                                                  double width);

// Opens the HTML engine. A program links one of two definitions: the engine's own
// (platform/ui/engine, linked by the tests, benchmarks and fuzz targets through veltaro_ui), or the
// shell's, which loads it from a module beside the executable.
WebPageMaker openHtmlEngine();

} // namespace ui
