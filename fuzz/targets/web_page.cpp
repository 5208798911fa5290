// Pages from the web (article bodies, banner and news pages) through what the web view reads of them:
// their text and height, the height a page script asks for, and their links and telephone numbers.
#include "fuzz/FuzzSupport.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/WebLinks.h"
#include "platform/ui/WebView.h"

#include <cmath>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string html(fuzz::textOf(data, size));
    auto view = std::make_shared<ui::WebView>(ui::Rect(0, 0, 320, 480));
    view->setDataDetectorTypes(ui::WebView::kDetectAll);
    view->loadHTMLString(html, "http://127.0.0.1:8080/news/900101.html");
    core::RunLoop::main().settle(1);
    FUZZ_CHECK(view->loadedHTML() == html);

    const double height = view->pageHeight();
    FUZZ_CHECK(std::isfinite(height) && height >= 0);
    FUZZ_CHECK(view->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight") ==
               std::to_string(static_cast<long long>(std::ceil(height))));

    for (const auto& link : ui::linksOfPage(*view)) {
        FUZZ_CHECK(!link.url.empty());
        // What a person reads of a link has no blanks around it.
        FUZZ_CHECK(link.text.empty() || (link.text.front() != ' ' && link.text.back() != ' '));
    }
    return 0;
}
