#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace core {

// How a write is made durable. Flushed: the bytes and the new name are on disk before the write
// answers. FlushedWhenReplacing: only a write that replaces a file is flushed; a new file is left to the
// system's own writing back, so a power cut soon after may lose it whole (no file, or one that reads as
// damaged and is set aside), never an older file. For files whose first version costs nothing to lose,
// such as what a first run keeps at its end.
enum class Durability { Flushed, FlushedWhenReplacing };

// Writes bytes to path so that a crash at any moment leaves either the old file or the new one:
// the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary file
// then replaces path by rename. Answers whether the new file is in place; on failure the old file is
// untouched and no temporary file is left behind. A file that already holds exactly these bytes is left
// as it is. mode is the new file's permission bits; the temporary file is created owner-only and
// gets them only once every byte is in, so a private file (0600) is never readable by others.
bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0644,
                         Durability durability = Durability::Flushed);

// Removes what writeFileAtomically leaves when the process is killed between creating its temporary
// file and the rename: files named "<name>.tmp.XXXXXX" anywhere under folder, last changed before this
// process started (a write of this process in progress is never touched). Answers how many went.
int removeStaleTemporaryFiles(const std::string& folder);

// A descriptor open for reading on the regular file at path, and the file's size; -1 when it is missing,
// cannot be opened or is not a regular file (a pipe or a device named like our file is never opened
// blocking). The caller closes it.
int openRegularFile(const std::string& path, std::size_t& size);

// The whole content of a regular file; nothing when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

bool fileExists(const std::string& path);

// Removes a file; a missing file is no error. Answers whether no file is left at path.
bool removeFile(const std::string& path);

// Moves a damaged file out of the way (to "<path>.corrupt", or "<path>.corrupt-N" when taken), so
// that the next write does not destroy what may still be recovered. Answers the new path, or nothing.
std::optional<std::string> keepAside(const std::string& path);

// A file name built from outside values (server ids, titles) is usable only when it names a file in
// the folder it is joined to: not empty, no path separator, no NUL, not "." or "..", no "..".
bool isSafeFileName(std::string_view name);

// folder + "/" + name, or nothing when name is not a safe file name.
std::optional<std::string> safeJoin(const std::string& folder, std::string_view name);

// The sizes of many files, most of them directly in one folder (a download list asks for the size
// of every one of its thousands of videos): the folder is opened and listed once, a file it does not
// hold is 0 at once, and one it holds is looked up by its name alone, instead of walking down its whole
// path each time.
class FileSizes {
public:
    // Without a folder: every file is looked up by its whole path.
    FileSizes() = default;
    explicit FileSizes(const std::string& folder);
    ~FileSizes();
    FileSizes(const FileSizes&) = delete;
    FileSizes& operator=(const FileSizes&) = delete;

    // The size of the regular file at path; 0 when there is none.
    std::int64_t of(const std::string& path) const;

private:
    std::string m_prefix; // the folder and a slash
    int m_folder = -1;
    // Names are looked up as they lie in a path, without making a text of each.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> m_names; // what the folder held when listed
};

} // namespace core
