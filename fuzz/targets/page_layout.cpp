// Page text from the network through the HTML engine and our container: parsing, layout at a width,
// drawing onto a canvas that checks what it is given, element heights, links and where they are.
#include "fuzz/FuzzSupport.h"

#include "platform/ui/WebPage.h"

#include <cmath>
#include <string>

namespace {

bool finite(ui::Rect r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

class CheckingCanvas final : public ui::PageCanvas {
public:
    int depth = 0;
    void fill(ui::Rect rect, ui::Color, double) override { FUZZ_CHECK(finite(rect)); }
    void text(const ui::TextLayout& layout, ui::Point topLeft, ui::Color) override {
        FUZZ_CHECK(std::isfinite(topLeft.x) && std::isfinite(topLeft.y));
        for (const auto& line : layout.lines())
            FUZZ_CHECK(std::isfinite(line.width) && line.width >= 0);
    }
    void image(const ui::Image&, ui::Rect rect) override { FUZZ_CHECK(finite(rect)); }
    void pushClip(ui::Rect rect, double) override {
        FUZZ_CHECK(finite(rect));
        ++depth;
    }
    void popClip() override {
        FUZZ_CHECK(depth > 0);
        --depth;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string html(fuzz::textOf(data, size));
    // One width a page, a phone's or a sliver as the input's length is even or odd: reading the page is
    // what costs.
    const double width = size % 2 == 0 ? 320.0 : 37.0;
    auto page = ui::WebPage::make(html, "http://127.0.0.1:8080/news/900101.html", width);
    if (!page) return 0;
    FUZZ_CHECK(std::isfinite(page->height()) && page->height() >= 0);
    CheckingCanvas canvas;
    page->draw(canvas, {0, -10}, {0, 0, width, 480});
    FUZZ_CHECK(canvas.depth == 0);
    (void)page->text();
    if (auto heights = page->elementHeights("contentdiv"))
        FUZZ_CHECK(heights->offset >= heights->client && heights->scroll >= heights->client);
    for (const auto& link : page->links()) {
        FUZZ_CHECK(!link.url.empty());
        FUZZ_CHECK(finite(link.frame));
        if (!link.frame.isEmpty()) (void)page->linkAt({link.frame.midX(), link.frame.midY()});
    }
    return 0;
}
