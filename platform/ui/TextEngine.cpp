/*
 * Opens the process's text engine on the first call and keeps the result, so a failed open is not
 * retried.
 */
#include "platform/ui/TextEngine.h"

#include "platform/core/Log.h"

namespace ui {

TextEngine* TextEngine::shared() {
    static TextEngine* const engine = [] {
        TextEngine* opened = openTextEngine();
        if (!opened) core::log("text: the text engine cannot be opened; texts are measured without a font");
        return opened;
    }();
    return engine;
}

} // namespace ui
