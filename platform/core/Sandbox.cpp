#include "platform/core/Sandbox.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace core {

namespace {

struct SandboxState {
    std::mutex mutex;
    std::string root;
    unsigned generation = 0;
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
    std::filesystem::create_directories(root + "/Documents", ec);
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

} // namespace

void Sandbox::setRoot(const std::string& root) {
    std::string absolute = root;
    std::error_code ec;
    auto made = std::filesystem::absolute(root, ec);
    if (!ec) absolute = made.lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    {
        SandboxState& s = state();
        std::lock_guard lock(s.mutex);
        // Setting the same root again still counts as a new home: whoever caches its contents reads
        // them afresh (a test that made the folder anew, a relaunch).
        s.root = absolute;
        ++s.generation;
    }
    createFolders(absolute);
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
    return currentRoot() + "/Veltaro.app";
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
