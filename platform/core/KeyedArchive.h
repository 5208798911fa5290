#pragma once

#include "platform/core/FileUtil.h"
#include "platform/core/Value.h"

#include <cstddef>
#include <functional>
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
    // Nothing when the file is missing, cannot be read or is no keyed archive; unreadable, if given,
    // says whether it was there and could not be read (a read error, which says nothing of its bytes).
    static std::optional<Value> unarchiveFile(const std::string& path, bool* unreadable = nullptr);

    // A list archived element by element: element(i) makes each of the count elements in order, one
    // ahead of its turn, and it is let go once the next one is archived, so that a list of many records
    // is never held whole a second time. The bytes are those archive() writes for the array of the same
    // elements. The working memory of a short list is kept for the next one (BufferKeep), as is the
    // buffer a list file is read into; a long list's goes back to the system once it is written or read.
    static std::optional<std::string> archiveList(std::size_t count,
                                                  const std::function<Value(std::size_t)>& element);
    static bool archiveListToFile(std::size_t count, const std::function<Value(std::size_t)>& element,
                                  const std::string& path, Durability durability = Durability::Flushed);
    // The elements of an archive whose root is a list, handed to each in order as they are read and
    // kept nowhere else. False when the bytes are no keyed archive, the root is no list or an element
    // is damaged, as unarchive() refuses such a file: what was handed over before is then to be dropped.
    static bool unarchiveList(std::string_view bytes, const std::function<void(Value&&)>& each);
    // False for a missing or unreadable file too; unreadable as for unarchiveFile.
    static bool unarchiveListFile(const std::string& path, const std::function<void(Value&&)>& each,
                                  bool* unreadable = nullptr);
};

} // namespace core
