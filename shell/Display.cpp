/*
 * Loads the drawing module at the first request and keeps the outcome, so that a failed load is
 * reported again to later callers rather than tried again.
 */
#include "shell/Display.h"

#include "shell/Module.h"

namespace shell {

namespace {

struct Loaded {
    Display* display = nullptr;
    std::string error;
};

Loaded load() {
    Loaded loaded;
    std::string error;
    auto entry =
        reinterpret_cast<Display* (*)()>(moduleEntryPoint(Display::kModuleName, Display::kEntryPoint, error));
    loaded.display = entry ? entry() : nullptr;
    if (!loaded.display) loaded.error = "drawing is not available: " + error;
    return loaded;
}

} // namespace

Display* Display::shared(std::string& error) {
    // The language runs this initialisation once, even when several threads arrive together.
    static const Loaded loaded = load();
    if (!loaded.display) error = loaded.error;
    return loaded.display;
}

} // namespace shell
