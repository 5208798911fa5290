/*
 * Checks that a text is UTF-8, has the one shared engine turn it into a tree, and wraps that tree
 * in a document that releases it when its last holder goes. An element pairs a node with a shared
 * hold on its document, so a search result keeps the whole tree alive. Null elements give empty
 * results, so lookups can be chained without checks in between.
 */
#include "platform/core/XmlDocument.h"

#include "platform/core/Log.h"
#include "platform/core/XmlEngine.h"

namespace core {

namespace {

// The lead byte gives the sequence length and its first bits, and each following byte adds six
// more: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9. An empty text passes.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned long code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static const unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length: C0 80 decodes to 0, below the 0x80 a two-byte form must
        // reach, and ED A0 80 gives 0xD800, a surrogate; both are refused.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

} // namespace

XmlEngine* XmlEngine::shared() {
    // Initialised once, even when several threads call; a failed opening is kept as nullptr, so it
    // is neither retried nor logged again.
    static XmlEngine* const engine = [] {
        XmlEngine* opened = openXmlEngine();
        if (!opened) log("xml: the XML engine cannot be opened; documents are not read");
        return opened;
    }();
    return engine;
}

std::shared_ptr<XmlDocument> XmlDocument::parse(std::string_view text) {
    if (text.empty() || !isUtf8(text)) return nullptr;
    XmlEngine* engine = XmlEngine::shared();
    _xmlDoc* doc = engine ? engine->parse(text) : nullptr;
    if (!doc) return nullptr;
    return std::make_shared<XmlDocument>(Key{}, doc);
}

XmlDocument::~XmlDocument() {
    // parse builds a document only from a tree the engine returned, so the engine cannot be null
    // here.
    XmlEngine::shared()->release(m_doc);
}

XmlElement XmlDocument::rootElement() const {
    return XmlElement(shared_from_this(), XmlEngine::shared()->rootElement(m_doc));
}

std::string XmlElement::name() const {
    return m_node ? XmlEngine::shared()->name(m_node) : std::string();
}

std::vector<XmlElement> XmlElement::elementsForName(std::string_view wanted) const {
    std::vector<XmlElement> found;
    if (!m_node) return found;
    XmlEngine* engine = XmlEngine::shared();
    for (_xmlNode* child = engine->firstChildElement(m_node); child; child = engine->nextElement(child)) {
        // The prefix takes part in the comparison: "item" does not find "a:item".
        if (engine->name(child) == wanted) found.push_back(XmlElement(m_document, child));
    }
    return found;
}

XmlElement XmlElement::firstElementForName(std::string_view wanted) const {
    if (!m_node) return {};
    XmlEngine* engine = XmlEngine::shared();
    for (_xmlNode* child = engine->firstChildElement(m_node); child; child = engine->nextElement(child)) {
        if (engine->name(child) == wanted) return XmlElement(m_document, child);
    }
    return {};
}

std::string XmlElement::stringValue() const {
    return m_node ? XmlEngine::shared()->text(m_node) : std::string();
}

} // namespace core
