#pragma once

namespace ui {

// Makes every web view fetch its http(s) pages over HTTP: the page's text is kept for the outline and
// the renderer, an answer with an error status or no answer at all fails the load. The shell installs
// it; tests that look at pages do too, and uninstall it afterwards.
class WebViewLoader {
public:
    static void install();
    static void uninstall();
};

} // namespace ui
