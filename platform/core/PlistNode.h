#pragma once

#include "platform/core/PropertyListReader.h"
#include "platform/core/Value.h"

#include <optional>
#include <plist/plist.h>
#include <string>
#include <string_view>

namespace core {

// Owns one libplist tree and converts between it and Value. The XML format goes through it; the binary
// format has its own reader and writer (PropertyListReader, PropertyListWriter), libplist's being far
// too slow for lists of thousands of records. Nothing above the core layer sees libplist.
class PlistNode {
public:
    PlistNode() = default;
    explicit PlistNode(plist_t node) : m_node(node) {}
    ~PlistNode() { reset(); }
    PlistNode(PlistNode&& other) noexcept : m_node(other.release()) {}
    PlistNode& operator=(PlistNode&& other) noexcept;
    PlistNode(const PlistNode&) = delete;
    PlistNode& operator=(const PlistNode&) = delete;

    plist_t get() const { return m_node; }
    plist_t release();
    void reset();
    explicit operator bool() const { return m_node != nullptr; }

    // Either format, told apart by the leading bytes; an empty node when the bytes are no property list.
    static PlistNode parse(std::string_view bytes);
    std::optional<std::string> toBinary() const;
    std::optional<std::string> toXml() const;

    // An empty node when the value (or anything inside it) has no property-list form: missing and null
    // have none.
    static PlistNode fromValue(const Value& value);
    // Nothing for kinds a plain property list does not hold (keyed-archive references). Texts are made
    // valid UTF-8 and duplicate keys merged, as PropertyListReader does; repairs counts what was mended.
    static std::optional<Value> toValue(plist_t node, PropertyListReader::Repairs* repairs = nullptr);

    // Dates: libplist counts seconds from 2001-01-01, Value from 1970-01-01.
    static constexpr double kReferenceDateOffset = 978307200.0;

private:
    plist_t m_node = nullptr;
};

} // namespace core
