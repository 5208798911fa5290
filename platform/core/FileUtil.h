#pragma once

#include <cerrno>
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

// The whole content of a regular file; nothing when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// A regular file open for reading. A read that fails (a failing device answers EIO) says nothing of
// what the file holds: whoever reads a file whose loss matters reads it through here, to tell a read
// error from a missing file and from bytes found wrong, and so that tests can make its reads fail
// (failReadsForTesting).
class ReadableFile {
public:
    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Nothing lies at the path (not a read error: there is nothing to read).
    bool isMissing() const { return m_fd < 0 && (m_error == ENOENT || m_error == ENOTDIR); }
    // A file is there but could not be opened or read: what it holds is unknown. A folder or another
    // kind of file in its place holds nothing of ours, which is damage, not a read error.
    bool isReadError() const { return m_error != 0 && !isMissing() && !isNoFile(m_error); }
    static bool isNoFile(int error) { return error == EISDIR || error == EINVAL; }
    // Why the file could not be opened or the last read failed (EISDIR for a folder, EINVAL for another
    // kind of file); 0 when neither happened.
    int error() const { return m_error; }
    // The size the file had when it was opened.
    std::size_t size() const { return m_size; }
    // Reads up to size bytes at offset, retrying interrupted reads: the count read (0 at the end), or -1
    // with error() set.
    long readAt(char* buffer, std::size_t size, std::int64_t offset);
    // Reads up to size bytes where the last read ended.
    long read(char* buffer, std::size_t size);
    // Reads where the last read ended until size bytes are in or the file ends: the count read, or -1
    // with error() set.
    long readFully(char* buffer, std::size_t size);

private:
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
    std::size_t m_size = 0;
    std::int64_t m_position = 0;
};

// What reading a whole file found: its bytes, no file, or a file that is there but could not be read.
struct FileRead {
    enum class Outcome { Read, Missing, Failed };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    // Why it failed.
    int error = 0;
    bool read() const { return outcome == Outcome::Read; }
    bool failed() const { return outcome == Outcome::Failed; }
    // Failed, with a file there whose bytes are unknown (ReadableFile::isReadError).
    bool isReadError() const { return failed() && !ReadableFile::isNoFile(error); }
};
FileRead readFile(const std::string& path);

// What the system tells of a path when asked (stat). Nothing lies there only when it says there is no
// such file or no such folder on the way; any other failure to look (a failing device's EIO, a folder
// that may not be searched) is Unknown: the path cannot be looked at now, which says nothing of what lies
// there. Every store decides on this alone whether a file is there and how large it is, and takes Unknown
// as it takes a read error: nothing is emptied, set aside, deleted or written over on its account, and
// the next look may tell.
struct PathStatus {
    enum class Kind { Nothing, File, Folder, Other, Unknown };
    Kind kind = Kind::Nothing;
    // Why it is Unknown.
    int error = 0;
    // What the system tells of what is there (a link itself, when links are not followed).
    std::int64_t size = 0;
    unsigned permissions = 0;
    std::int64_t modifiedNanoseconds = 0; // the bytes, since the epoch
    std::int64_t changedNanoseconds = 0;  // the bytes, the name or the times
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool isNothing() const { return kind == Kind::Nothing; }
    bool isUnknown() const { return kind == Kind::Unknown; }
    // Something is known to be there.
    bool exists() const { return !isNothing() && !isUnknown(); }
    bool isFile() const { return kind == Kind::File; }
    bool isFolder() const { return kind == Kind::Folder; }
    // The size of the regular file there: 0 when there is none (nothing, a folder), nothing when the path
    // cannot be looked at.
    std::optional<std::int64_t> fileSize() const {
        if (isUnknown()) return std::nullopt;
        return isFile() ? size : 0;
    }
};
enum class Links { Follow, DontFollow };
PathStatus pathStatus(const std::string& path, Links links = Links::Follow);

// For tests: the next `times` reads through ReadableFile (readFile, readWholeFile) of a file whose path
// ends with pathSuffix fail with error, as a failing device's do; the file itself is left as it is.
// Safe to call from any thread.
void failReadsForTesting(std::string pathSuffix, int error, int times = 1);
// For tests: the next `times` looks at a path ending with pathSuffix (pathStatus, FileSizes) fail with
// error.
void failStatsForTesting(std::string pathSuffix, int error, int times = 1);
// Takes back every read and stat fault set.
void clearReadFaultsForTesting();

// Removes a file; a missing file is no error. Answers whether nothing is left at path, as far as the
// system tells: a path that cannot be looked at afterwards is not known to be free.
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

    // The size of the regular file at path (links followed); 0 when there is none, nothing when the path
    // cannot be looked at (PathStatus::fileSize).
    std::optional<std::int64_t> of(const std::string& path) const;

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
