/*
 * Converts values to property-list bytes and back, and carries those bytes to and from files. XML
 * runs through a PlistNode tree in both directions; binary runs through PropertyListWriter on the
 * way out and PropertyListReader on the way in. The file functions are built on serialize and
 * parse, and a failure at any stage comes back as an empty result or false.
 */
#include "platform/core/PropertyList.h"

#include "platform/core/FileUtil.h"
#include "platform/core/PlistNode.h"
#include "platform/core/PropertyListReader.h"
#include "platform/core/PropertyListWriter.h"

namespace core {

namespace {

// The top value is at depth 0, so an item at depth 512 passes and one at 513 is refused. Testing
// the depth first also bounds the recursion.
bool canStoreAt(const Value& value, int depth) {
    if (depth > PropertyList::kMaxDepth) return false;
    switch (value.type()) {
    case Value::Type::Missing:
    case Value::Type::Null:
        return false;
    case Value::Type::Array:
        for (const Value& item : value.items())
            if (!canStoreAt(item, depth + 1)) return false;
        return true;
    case Value::Type::Object:
        for (const auto& member : value.members())
            if (!canStoreAt(member.second, depth + 1)) return false;
        return true;
    default:
        return true;
    }
}

} // namespace

bool PropertyList::canStore(const Value& value) {
    return canStoreAt(value, 0);
}

std::optional<std::string> PropertyList::serialize(const Value& value, Format format) {
    if (format == Format::Xml) {
        PlistNode node = PlistNode::fromValue(value);
        if (!node) return std::nullopt;
        return node.toXml();
    }
    PropertyListWriter writer;
    auto top = writer.addValue(value);
    if (!top) return std::nullopt;
    return writer.finish(*top);
}

std::optional<Value> PropertyList::parse(std::string_view bytes) {
    PropertyListReader::Repairs repairs;
    return parse(bytes, repairs);
}

std::optional<Value> PropertyList::parse(std::string_view bytes, PropertyListReader::Repairs& repairs) {
    if (PropertyListReader::isBinary(bytes)) {
        auto reader = PropertyListReader::open(bytes);
        if (!reader) return std::nullopt;
        auto value = reader->value(reader->top());
        // Taken after value(), because the reader counts repairs while it decodes.
        repairs = reader->repairs();
        return value;
    }
    PlistNode node = PlistNode::parse(bytes);
    if (!node) return std::nullopt;
    return PlistNode::toValue(node.get(), &repairs);
}

std::optional<Value> PropertyList::readFile(const std::string& path, bool* unreadable) {
    const auto file = core::readFile(path);
    // Set before the early return, so the caller learns of a read error even though no value comes
    // back.
    if (unreadable) *unreadable = file.isReadError();
    if (!file.read()) return std::nullopt;
    PropertyListReader::Repairs repairs;
    auto value = parse(file.bytes, repairs);
    if (value) PropertyListReader::logRepairs(repairs, path);
    return value;
}

bool PropertyList::writeFile(const std::string& path, const Value& value, Format format,
                             Durability durability) {
    // Serializing comes first, so a value that cannot be stored never touches the file.
    auto bytes = serialize(value, format);
    if (!bytes) return false;
    return writeFileAtomically(path, *bytes, 0644, durability);
}

} // namespace core
