// The XML engine: libxml2. Programs link it through veltaro_core; the shell loads it as a module
// (veltaro-xml.so) the first time a document is parsed.
#include "platform/core/XmlEngine.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>

namespace core {

namespace {

void quietErrors(void*, const char*, ...) {}

xmlNodePtr elementFrom(xmlNodePtr node) {
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->next;
    return node;
}

class LibXmlEngine final : public XmlEngine {
public:
    LibXmlEngine() { xmlInitParser(); }

    _xmlDoc* parse(std::string_view text) override {
        if (text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
        // The reply is UTF-8 whatever its declaration says; no network, no entities, no DTD.
        const int options = XML_PARSE_NOCDATA | XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR |
                            XML_PARSE_NOWARNING;
        xmlSetGenericErrorFunc(nullptr, quietErrors);
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
        if (doc && !xmlDocGetRootElement(doc)) {
            xmlFreeDoc(doc);
            return nullptr;
        }
        return doc;
    }

    void release(_xmlDoc* document) override { xmlFreeDoc(document); }
    _xmlNode* rootElement(_xmlDoc* document) override { return xmlDocGetRootElement(document); }
    _xmlNode* firstChildElement(_xmlNode* element) override { return elementFrom(element->children); }
    _xmlNode* nextElement(_xmlNode* element) override { return elementFrom(element->next); }

    std::string name(_xmlNode* element) override {
        std::string result;
        if (element->ns && element->ns->prefix)
            result = reinterpret_cast<const char*>(element->ns->prefix) + std::string(":");
        return result + reinterpret_cast<const char*>(element->name);
    }

    std::string text(_xmlNode* element) override {
        xmlChar* content = xmlNodeGetContent(element);
        if (!content) return {};
        std::string text(reinterpret_cast<const char*>(content));
        xmlFree(content);
        return text;
    }
};

} // namespace

} // namespace core

// The module's entry point.
extern "C" core::XmlEngine* veltaroXmlEngine() {
    static core::LibXmlEngine engine;
    return &engine;
}

// The engine linked into the program itself.
core::XmlEngine* core::openXmlEngine() {
    return veltaroXmlEngine();
}
