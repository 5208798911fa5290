// The executable's own way of opening the platform's engines: each is a module beside the executable,
// loaded the first time it is needed, so that a start that measures no text, lays out no page, reads
// no XML and decodes no picture loads none of their libraries (FreeType, HarfBuzz and theirs; litehtml
// and its parser; libxml2 and ICU; libpng and libjpeg). The tests and benchmarks link the engines themselves
// instead, whose sources define these functions too (see platform/CMakeLists.txt); this file is part of the
// executable alone.
#include "platform/core/Log.h"
#include "platform/core/XmlEngine.h"
#include "platform/image/PictureCodecs.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/WebPage.h"
#include "shell/Module.h"

namespace {

// The entry point of a module, or nothing with the reason logged.
void* entryPoint(const char* fileName, const char* symbol) {
    std::string error;
    void* entry = shell::moduleEntryPoint(fileName, symbol, error);
    if (!entry) core::log(std::string("cannot load ") + fileName + ": " + error);
    return entry;
}

} // namespace

ui::TextEngine* ui::openTextEngine() {
    auto entry = reinterpret_cast<TextEngine* (*)()>(entryPoint("veltaro-text.so", "veltaroTextEngine"));
    return entry ? entry() : nullptr;
}

ui::WebPageMaker ui::openHtmlEngine() {
    auto entry = reinterpret_cast<WebPageMaker (*)()>(entryPoint("veltaro-html.so", "veltaroHtmlEngine"));
    return entry ? entry() : nullptr;
}

core::XmlEngine* core::openXmlEngine() {
    auto entry = reinterpret_cast<XmlEngine* (*)()>(entryPoint("veltaro-xml.so", "veltaroXmlEngine"));
    return entry ? entry() : nullptr;
}

image::PictureCodecs* image::openPictureCodecs() {
    auto entry =
        reinterpret_cast<PictureCodecs* (*)()>(entryPoint("veltaro-pictures.so", "veltaroPictureCodecs"));
    return entry ? entry() : nullptr;
}
