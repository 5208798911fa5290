#include "platform/core/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <mutex>

namespace core {

namespace {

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
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

void quietErrors(void*, const char*, ...) {}

} // namespace

std::shared_ptr<XmlDocument> XmlDocument::parse(std::string_view text) {
    static std::once_flag init;
    std::call_once(init, [] { xmlInitParser(); });
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX) || !isUtf8(text)) return nullptr;
    // The reply is UTF-8 whatever its declaration says; no network, no entities, no DTD.
    const int options =
        XML_PARSE_NOCDATA | XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlSetGenericErrorFunc(nullptr, quietErrors);
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
    if (!doc) return nullptr;
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return std::make_shared<XmlDocument>(Key{}, doc);
}

XmlDocument::~XmlDocument() {
    xmlFreeDoc(m_doc);
}

XmlElement XmlDocument::rootElement() const {
    return XmlElement(shared_from_this(), xmlDocGetRootElement(m_doc));
}

std::string XmlElement::name() const {
    if (!m_node) return {};
    std::string result;
    if (m_node->ns && m_node->ns->prefix)
        result = reinterpret_cast<const char*>(m_node->ns->prefix) + std::string(":");
    return result + reinterpret_cast<const char*>(m_node->name);
}

std::vector<XmlElement> XmlElement::elementsForName(std::string_view wanted) const {
    std::vector<XmlElement> found;
    if (!m_node) return found;
    for (xmlNodePtr child = m_node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        XmlElement element(m_document, child);
        if (element.name() == wanted) found.push_back(std::move(element));
    }
    return found;
}

XmlElement XmlElement::firstElementForName(std::string_view wanted) const {
    if (!m_node) return {};
    for (xmlNodePtr child = m_node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        XmlElement element(m_document, child);
        if (element.name() == wanted) return element;
    }
    return {};
}

std::string XmlElement::stringValue() const {
    if (!m_node) return {};
    xmlChar* content = xmlNodeGetContent(m_node);
    if (!content) return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

} // namespace core
