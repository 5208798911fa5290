#include "platform/core/PropertyList.h"

#include "platform/core/FileUtil.h"
#include "platform/core/PlistNode.h"

namespace core {

bool PropertyList::canStore(const Value& value) {
    switch (value.type()) {
    case Value::Type::Missing:
    case Value::Type::Null:
        return false;
    case Value::Type::Array:
        for (const Value& item : value.items())
            if (!canStore(item)) return false;
        return true;
    case Value::Type::Object:
        for (const auto& member : value.members())
            if (!canStore(member.second)) return false;
        return true;
    default:
        return true;
    }
}

std::optional<std::string> PropertyList::serialize(const Value& value, Format format) {
    PlistNode node = PlistNode::fromValue(value);
    if (!node) return std::nullopt;
    return format == Format::Binary ? node.toBinary() : node.toXml();
}

std::optional<Value> PropertyList::parse(std::string_view bytes) {
    PlistNode node = PlistNode::parse(bytes);
    if (!node) return std::nullopt;
    return PlistNode::toValue(node.get());
}

std::optional<Value> PropertyList::readFile(const std::string& path) {
    auto bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    return parse(*bytes);
}

bool PropertyList::writeFile(const std::string& path, const Value& value, Format format) {
    auto bytes = serialize(value, format);
    if (!bytes) return false;
    return writeFileAtomically(path, *bytes);
}

} // namespace core
