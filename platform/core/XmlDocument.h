#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace core {

class XmlDocument;

// An element of a parsed document. It stays valid while its document lives (it holds the document).
class XmlElement {
public:
    XmlElement() = default;

    bool isNull() const { return m_node == nullptr; }
    // The name as written in the document, prefix included.
    std::string name() const;
    // The direct child elements with that name, in document order (none when there is none).
    std::vector<XmlElement> elementsForName(std::string_view name) const;
    // The first direct child element with that name; a null element when there is none.
    XmlElement firstElementForName(std::string_view name) const;
    // The whole text of the element: its own text and that of everything inside it.
    std::string stringValue() const;

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const XmlDocument> document, _xmlNode* node)
        : m_document(std::move(document)), m_node(node) {}

    std::shared_ptr<const XmlDocument> m_document;
    _xmlNode* m_node = nullptr;
};

// An XML document read by the XML engine (libxml2, see XmlEngine). The text must be UTF-8; CDATA markers and
// blank text nodes are dropped. Nothing is fetched from the network, no external entity is substituted and no
// DTD is loaded: a server reply is data, never instructions to the parser.
class XmlDocument : public std::enable_shared_from_this<XmlDocument> {
public:
    // Nothing when the text is not UTF-8 or not well-formed XML.
    static std::shared_ptr<XmlDocument> parse(std::string_view text);

    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    XmlElement rootElement() const;

private:
    struct Key {
        explicit Key() = default;
    };

public:
    XmlDocument(Key, _xmlDoc* doc) : m_doc(doc) {}

private:
    _xmlDoc* m_doc;
};

} // namespace core
