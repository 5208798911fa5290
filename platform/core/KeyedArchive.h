#pragma once

#include "platform/core/FileUtil.h"
#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The platform's keyed-archive format: a binary property list with "$archiver", "$version", "$top"
// and the flat "$objects" table that objects reference by UID. Arrays and dictionaries are archived
// as mutable collections, dates and nulls as their class objects; strings, numbers, booleans and data
// sit in the table as they are. Reading also takes the immutable collection classes, sets, and strings
// and data stored as objects, so archives written by the platform itself read back. Texts and duplicate
// keys are mended on reading as PropertyList does, so what was read can always be archived again.
class KeyedArchive {
public:
    // The archive's bytes; nothing when root is missing or nests too deep.
    static std::optional<std::string> archive(const Value& root);
    // The root object; nothing when the bytes are no keyed archive, reference outside the table,
    // form a cycle, or use a class this archive does not know.
    static std::optional<Value> unarchive(std::string_view bytes);

    // Atomic: the old file stays whole when anything fails.
    static bool archiveToFile(const Value& root, const std::string& path,
                              Durability durability = Durability::Flushed);
    // Nothing when the file is missing or no keyed archive.
    static std::optional<Value> unarchiveFile(const std::string& path);
};

} // namespace core
