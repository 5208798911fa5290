#pragma once

#include "platform/core/FileUtil.h"
#include "platform/core/PropertyListReader.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Property lists in the platform's own formats (XML and binary): strings, booleans, integers, reals,
// dates, data, arrays and dictionaries. Missing and null values have no property-list form: a value
// that holds one anywhere cannot be stored.
//
// What is read can always be written again: texts come out as valid UTF-8 (invalid sequences become
// U+FFFD) and a key named twice in a dictionary keeps its last value. Reading a file logs once what had to
// be mended.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Arrays and dictionaries nest at most this deep in what is read and written.
    static constexpr int kMaxDepth = 512;

    // Whether the value has a property-list form: no missing or null values anywhere, and nesting
    // within kMaxDepth.
    static bool canStore(const Value& value);

    // Nothing when the value cannot be stored.
    static std::optional<std::string> serialize(const Value& value, Format format);
    // Either format; nothing when the bytes are no property list.
    static std::optional<Value> parse(std::string_view bytes);
    static std::optional<Value> parse(std::string_view bytes, PropertyListReader::Repairs& repairs);

    // Nothing when the file is missing, cannot be read or is no property list; unreadable, if given,
    // says whether it was there and could not be read (a read error, which says nothing of its bytes).
    static std::optional<Value> readFile(const std::string& path, bool* unreadable = nullptr);
    // Atomic: the old file stays whole when anything fails. Answers whether the new file is in place.
    static bool writeFile(const std::string& path, const Value& value, Format format,
                          Durability durability = Durability::Flushed);
};

} // namespace core
