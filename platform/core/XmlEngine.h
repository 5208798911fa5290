#pragma once

#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace core {

// What XmlDocument reads with: libxml2. With ICU and the rest of its libraries it is a heavy load for a
// start that reads no XML, so it is opened the first time a document is parsed (through openXmlEngine)
// and kept until the process ends. Documents and their nodes are the engine's; XmlDocument owns them.
class XmlEngine {
public:
    virtual ~XmlEngine() = default;

    // The engine of the process, opened the first time; nullptr when it cannot be opened (logged
    // once): no document is then read.
    static XmlEngine* shared();

    // A document of UTF-8 text with a root element, or nullptr when the text is not well-formed. CDATA
    // markers and blank text nodes are dropped; nothing is fetched, no entity substituted, no DTD loaded.
    virtual _xmlDoc* parse(std::string_view text) = 0;
    virtual void release(_xmlDoc* document) = 0;
    virtual _xmlNode* rootElement(_xmlDoc* document) = 0;
    // The first child element of an element, and the next element after one: nullptr after the last.
    virtual _xmlNode* firstChildElement(_xmlNode* element) = 0;
    virtual _xmlNode* nextElement(_xmlNode* element) = 0;
    // The name as written, prefix included; the whole text inside.
    virtual std::string name(_xmlNode* element) = 0;
    virtual std::string text(_xmlNode* element) = 0;
};

// Opens the engine. A program links one of two definitions: the engine's own (platform/core/xml,
// linked by the tests, the server and the benchmarks through veltaro_core), or the shell's, which
// loads it from a module beside the executable.
XmlEngine* openXmlEngine();

} // namespace core
