#include "platform/core/Sandbox.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace core {

namespace {

struct SandboxState {
    std::mutex mutex;
    std::string root;
    unsigned generation = 0;
    std::string bundle; // found or set once
    // The lock file of the claimed home, open while this process holds it.
    int lockFd = -1;
    std::string lockedRoot;
};

SandboxState& state() {
    static SandboxState s;
    return s;
}

std::string makeTemporaryRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/veltaro-home-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) return "veltaro-home";
    return std::string(name.data());
}

void createFolders(const std::string& root) {
    std::error_code ec;
    // Documents holds private files (the merchant key among them): only the owner may look inside.
    if (std::filesystem::create_directories(root + "/Documents", ec))
        std::filesystem::permissions(root + "/Documents", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    if (ec) log("无法创建目录: " + root + "/Documents " + ec.message());
    std::filesystem::create_directories(root + "/Library/Preferences", ec);
    if (ec) log("无法创建目录: " + root + "/Library/Preferences " + ec.message());
}

std::string currentRoot() {
    SandboxState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.root.empty()) {
        const char* env = std::getenv("VELTARO_HOME");
        s.root = env && *env ? std::string(env) : makeTemporaryRoot();
        ++s.generation;
    }
    return s.root;
}

std::string folder(const std::string& relative) {
    std::string root = currentRoot();
    createFolders(root);
    return relative.empty() ? root : root + "/" + relative;
}

std::string absoluteRoot(const std::string& root) {
    std::string absolute = root;
    std::error_code ec;
    auto made = std::filesystem::absolute(root, ec);
    if (!ec) absolute = made.lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return absolute;
}

// Points the home at an absolute root. A home claimed before is let go once the root moves away.
void applyRoot(const std::string& absolute) {
    {
        SandboxState& s = state();
        std::lock_guard lock(s.mutex);
        // Setting the same root again still counts as a new home: whoever caches its contents reads
        // them afresh (a test that made the folder anew, a relaunch).
        s.root = absolute;
        ++s.generation;
        if (s.lockFd >= 0 && s.lockedRoot != absolute) {
            ::close(s.lockFd);
            s.lockFd = -1;
            s.lockedRoot.clear();
        }
    }
    createFolders(absolute);
}

// Whether the open file is the one named lies at (not a file since removed or replaced there).
bool isFileAt(int fd, const PathStatus& named) {
    struct stat opened = {};
    return named.exists() && ::fstat(fd, &opened) == 0 &&
           static_cast<std::uint64_t>(opened.st_dev) == named.device &&
           static_cast<std::uint64_t>(opened.st_ino) == named.inode;
}

bool isFolder(const std::filesystem::path& path) {
    return pathStatus(path.string()).isFolder();
}

// The resources installed beside the program: the shell sits in <build>/shell, a test binary in
// <build>/tests/<folder>, and an installed program in <prefix>/bin with them in <prefix>/share/veltaro.
std::string findBundle() {
    const char* env = std::getenv("VELTARO_RESOURCES");
    if (env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "resources";
    std::filesystem::path dir = exe.parent_path();
    for (const auto& candidate :
         {dir / "resources", dir.parent_path() / "resources", dir.parent_path().parent_path() / "resources",
          dir.parent_path() / "share" / "veltaro" / "resources"})
        if (isFolder(candidate)) return candidate.string();
    log("no resources folder beside " + exe.string());
    return (dir / "resources").string();
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

void Sandbox::setRoot(const std::string& root) {
    applyRoot(absoluteRoot(root));
}

Sandbox::Claim Sandbox::claimRoot(const std::string& root, std::string& why) {
    const std::string absolute = absoluteRoot(root);
    const std::string lockPath = absolute + "/" + kLockFileName;
    SandboxState& s = state();
    bool held = false;
    {
        std::lock_guard lock(s.mutex);
        // The lock belongs to the open file, not to the process: a second one opened here would be
        // refused like another process's, so the held one serves again.
        if (s.lockFd >= 0) {
            // A lock file that cannot be looked at is neither the one held nor known to be another's.
            const PathStatus named = pathStatus(lockPath, Links::DontFollow);
            if (named.isUnknown()) {
                why = "cannot look at " + lockPath + ": " + std::strerror(named.error);
                return Claim::Failed;
            }
            held = isFileAt(s.lockFd, named);
        }
        if (held) s.lockedRoot = absolute;
    }
    if (!held) {
        std::error_code ec;
        std::filesystem::create_directories(absolute, ec);
        if (ec) {
            why = "cannot make the home " + absolute + ": " + ec.message();
            return Claim::Failed;
        }
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            why = "cannot open " + lockPath + ": " + std::strerror(errno);
            return Claim::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                why = "the home " + absolute + " is in use by another process";
                return Claim::InUse;
            }
            why = "cannot lock " + lockPath + ": " + std::strerror(error);
            return Claim::Failed;
        }
        std::lock_guard lock(s.mutex);
        if (s.lockFd >= 0) ::close(s.lockFd);
        s.lockFd = fd;
        s.lockedRoot = absolute;
    }
    applyRoot(absolute);
    return Claim::Claimed;
}

std::string Sandbox::home() {
    return folder("");
}
std::string Sandbox::documents() {
    return folder("Documents");
}
std::string Sandbox::library() {
    return folder("Library");
}
std::string Sandbox::preferences() {
    return folder("Library/Preferences");
}
std::string Sandbox::bundle() {
    SandboxState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.bundle.empty()) s.bundle = findBundle();
    return s.bundle;
}

void Sandbox::setBundle(const std::string& folder) {
    SandboxState& s = state();
    std::lock_guard lock(s.mutex);
    s.bundle = folder;
}

std::optional<std::string> Sandbox::pathForResource(std::string_view name, std::string_view type) {
    std::string file(name);
    if (!type.empty()) file += "." + std::string(type);
    auto path = safeJoin(bundle(), file);
    if (!path || !pathStatus(*path).exists()) return std::nullopt;
    return path;
}

std::string Sandbox::imageBaseName(std::string_view name) {
    for (std::string_view extension : {".png", ".jpg", ".jpeg"})
        if (endsWith(name, extension)) {
            name.remove_suffix(extension.size());
            break;
        }
    for (std::string_view scale : {"@1x", "@2x", "@3x"})
        if (endsWith(name, scale)) {
            name.remove_suffix(scale.size());
            break;
        }
    return std::string(name);
}

std::optional<Sandbox::ImageFile> Sandbox::imageFile(std::string_view name, double screenScale) {
    const std::string base = imageBaseName(name);
    if (!isSafeFileName(base)) return std::nullopt;
    const std::string folder = bundle();
    std::optional<ImageFile> finest;
    for (int scale = 1; scale <= 3; ++scale) {
        std::string path =
            folder + "/" + base + (scale == 1 ? "" : "@" + std::to_string(scale) + "x") + ".png";
        if (!pathStatus(path).exists()) continue;
        ImageFile file{path, static_cast<double>(scale)};
        if (scale >= screenScale) return file;
        finest = file;
    }
    return finest;
}

unsigned Sandbox::generation() {
    currentRoot();
    SandboxState& s = state();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

std::optional<std::string> Sandbox::documentPath(std::string_view name) {
    return safeJoin(documents(), name);
}

std::optional<std::string> Sandbox::libraryPath(std::string_view name) {
    return safeJoin(library(), name);
}

} // namespace core
