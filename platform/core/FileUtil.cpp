#include "platform/core/FileUtil.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Whether the regular file at path holds exactly bytes; read a piece at a time, so that comparing a
// large file costs no copy of it.
bool fileHolds(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char piece[64 * 1024];
    std::size_t compared = 0;
    while (same) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0 && compared == bytes.size();
            break;
        }
        const auto got = static_cast<std::size_t>(n);
        same = got <= bytes.size() - compared && std::memcmp(piece, bytes.data() + compared, got) == 0;
        compared += got;
    }
    ::close(fd);
    return same;
}

// The rename is durable only once the folder's entry is on disk too.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode,
                         Durability durability) {
    if (path.empty()) return false;
    // Bytes already on disk are not written again: no temporary file, no flush to wait for. A path that
    // cannot be looked at may hold a file this write replaces: the write is flushed.
    const PathStatus there = pathStatus(path);
    const bool replacing = !there.isNothing();
    if (there.isFile() && static_cast<std::size_t>(there.size) == bytes.size() && there.permissions == mode &&
        fileHolds(path, bytes))
        return true;
    const bool flush = durability == Durability::Flushed || replacing;
    std::string pattern = path + ".tmp.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const std::string tempPath(name.data());
    bool ok =
        writeAll(fd, bytes) && (!flush || ::fsync(fd) == 0) && ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    if (flush) syncFolder(folderOf(path));
    return true;
}

namespace {

std::int64_t nanosecondsOf(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// When this process started, on the clock of the files' times: set while statics are initialised.
const std::int64_t kProcessStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanosecondsOf(now);
}();

// "<name>.tmp." and the six letters or digits mkostemp puts in place of "XXXXXX".
bool isTemporaryName(std::string_view name) {
    constexpr std::string_view kMarker = ".tmp.";
    constexpr std::size_t kSuffix = 6;
    if (name.size() <= kMarker.size() + kSuffix) return false;
    if (name.substr(name.size() - kSuffix - kMarker.size(), kMarker.size()) != kMarker) return false;
    for (char c : name.substr(name.size() - kSuffix))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

int removeStaleTemporaryFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    // Symbolic links are not followed: only what lies under folder itself is looked at.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (!isTemporaryName(entry.path().filename().string())) continue;
        // Only what is known to be an old regular file goes.
        const PathStatus there = pathStatus(entry.path().string(), Links::DontFollow);
        if (!there.isFile() || there.modifiedNanoseconds >= kProcessStart) continue;
        std::error_code entryError;
        if (fs::remove(entry.path(), entryError)) ++removed;
    }
    return removed;
}

namespace {

// A read of a file, or a look at a path, made to fail.
enum class FaultOn { Read, Stat };

struct ReadFault {
    FaultOn on = FaultOn::Read;
    std::string pathSuffix;
    int error = 0;
    int times = 0;
};

std::mutex& readFaultsLock() {
    static std::mutex lock;
    return lock;
}

std::vector<ReadFault>& readFaults() {
    static std::vector<ReadFault> faults;
    return faults;
}

// Reads are counted only while a test has set a fault: an ordinary run never takes the lock.
std::atomic<bool> g_readFaultsSet{false};

// The error a read of path (or a look at it) is made to fail with, once; 0 for none.
int takeReadFault(const std::string& path, FaultOn on = FaultOn::Read) {
    if (!g_readFaultsSet.load(std::memory_order_acquire)) return 0;
    std::lock_guard<std::mutex> held(readFaultsLock());
    for (auto& fault : readFaults())
        if (fault.on == on && fault.times > 0 && path.ends_with(fault.pathSuffix)) {
            --fault.times;
            return fault.error;
        }
    return 0;
}

void addFault(FaultOn on, std::string pathSuffix, int error, int times) {
    std::lock_guard<std::mutex> held(readFaultsLock());
    readFaults().push_back({on, std::move(pathSuffix), error, times});
    g_readFaultsSet.store(true, std::memory_order_release);
}

// What the system answers of name (a path, or a name in folder), path being the whole of it.
PathStatus lookAt(int folder, const char* name, const std::string& path, Links links) {
    PathStatus status;
    struct stat info {};
    const int flags = links == Links::Follow ? 0 : AT_SYMLINK_NOFOLLOW;
    int error = takeReadFault(path, FaultOn::Stat);
    if (error == 0 && ::fstatat(folder, name, &info, flags) != 0) error = errno;
    if (error == ENOENT || error == ENOTDIR) return status;
    if (error != 0) {
        status.kind = PathStatus::Kind::Unknown;
        status.error = error;
        return status;
    }
    status.kind = S_ISREG(info.st_mode)   ? PathStatus::Kind::File
                  : S_ISDIR(info.st_mode) ? PathStatus::Kind::Folder
                                          : PathStatus::Kind::Other;
    status.size = static_cast<std::int64_t>(info.st_size);
    status.permissions = info.st_mode & 07777;
    status.modifiedNanoseconds = nanosecondsOf(info.st_mtim);
    status.changedNanoseconds = nanosecondsOf(info.st_ctim);
    status.device = static_cast<std::uint64_t>(info.st_dev);
    status.inode = static_cast<std::uint64_t>(info.st_ino);
    return status;
}

} // namespace

PathStatus pathStatus(const std::string& path, Links links) {
    return lookAt(AT_FDCWD, path.c_str(), path, links);
}

void failReadsForTesting(std::string pathSuffix, int error, int times) {
    addFault(FaultOn::Read, std::move(pathSuffix), error, times);
}

void failStatsForTesting(std::string pathSuffix, int error, int times) {
    addFault(FaultOn::Stat, std::move(pathSuffix), error, times);
}

void clearReadFaultsForTesting() {
    std::lock_guard<std::mutex> held(readFaultsLock());
    readFaults().clear();
    g_readFaultsSet.store(false, std::memory_order_release);
}

ReadableFile::ReadableFile(const std::string& path) : m_path(path) {
    // Not blocking: a pipe or a device named like our file is never waited on.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        m_error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    } else {
        m_size = static_cast<std::size_t>(info.st_size);
        return;
    }
    ::close(m_fd);
    m_fd = -1;
}

ReadableFile::~ReadableFile() {
    if (m_fd >= 0) ::close(m_fd);
}

long ReadableFile::readAt(char* buffer, std::size_t size, std::int64_t offset) {
    if (m_fd < 0) return -1;
    if (const int injected = takeReadFault(m_path)) {
        m_error = injected;
        return -1;
    }
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            m_error = errno;
            return -1;
        }
        m_position = offset + n;
        return static_cast<long>(n);
    }
}

long ReadableFile::read(char* buffer, std::size_t size) {
    return readAt(buffer, size, m_position);
}

long ReadableFile::readFully(char* buffer, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const long n = read(buffer + got, size - got);
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

FileRead readFile(const std::string& path) {
    FileRead result;
    ReadableFile file(path);
    if (!file.isOpen()) {
        result.outcome = file.isMissing() ? FileRead::Outcome::Missing : FileRead::Outcome::Failed;
        result.error = file.error();
        return result;
    }
    // Read straight into the text, sized by the file; a file that grows meanwhile is read to its end.
    // Whether it has grown is asked with a small read of its own: growing the text to ask would copy
    // the whole file once more.
    std::string& bytes = result.bytes;
    bytes.assign(file.size(), '\0');
    std::size_t filled = 0;
    char more[4096];
    for (;;) {
        const bool full = filled == bytes.size();
        const long n =
            full ? file.read(more, sizeof more) : file.read(bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            result.outcome = FileRead::Outcome::Failed;
            result.error = file.error();
            bytes.clear();
            return result;
        }
        if (n == 0) break;
        if (full) bytes.append(more, static_cast<std::size_t>(n));
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    result.outcome = FileRead::Outcome::Read;
    return result;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    auto read = readFile(path);
    if (!read.read()) return std::nullopt;
    return std::move(read.bytes);
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return pathStatus(path, Links::DontFollow).isNothing();
}

std::optional<std::string> keepAside(const std::string& path) {
    // Only a name the system says is free takes the file: one that cannot be looked at may hold an
    // earlier copy.
    std::string target = path + ".corrupt";
    for (int n = 1; !pathStatus(target, Links::DontFollow).isNothing(); ++n) {
        if (n == 1000) return std::nullopt;
        target = path + ".corrupt-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) return std::nullopt;
    return target;
}

bool isSafeFileName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    return name != ".";
}

std::optional<std::string> safeJoin(const std::string& folder, std::string_view name) {
    if (!isSafeFileName(name)) return std::nullopt;
    return folder + "/" + std::string(name);
}

FileSizes::FileSizes(const std::string& folder)
    : m_prefix(folder + "/"), m_folder(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (m_folder < 0) return;
    // A second descriptor for the listing: closedir closes the one it reads.
    const int listed = ::dup(m_folder);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0) ::close(listed);
        return;
    }
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(entries);
        if (!entry) {
            whole = errno == 0;
            break;
        }
        m_names.emplace(entry->d_name);
    }
    ::closedir(entries);
    // A listing cut short by an error does not tell which files are there: each is looked at by its path.
    if (!whole) {
        m_names.clear();
        ::close(m_folder);
        m_folder = -1;
    }
}

FileSizes::~FileSizes() {
    if (m_folder >= 0) ::close(m_folder);
}

std::optional<std::int64_t> FileSizes::of(const std::string& path) const {
    const bool inFolder = m_folder >= 0 && path.size() > m_prefix.size() && path.starts_with(m_prefix) &&
                          path.find('/', m_prefix.size()) == std::string::npos;
    if (inFolder && !m_names.contains(std::string_view(path).substr(m_prefix.size()))) return 0;
    return (inFolder ? lookAt(m_folder, path.c_str() + m_prefix.size(), path, Links::Follow)
                     : pathStatus(path))
        .fileSize();
}

} // namespace core
