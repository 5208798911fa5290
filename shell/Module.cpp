#include "shell/Module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace shell {

void* moduleEntryPoint(const std::string& fileName, const char* symbol, std::string& error) {
    // The module stands beside the executable that runs.
    std::error_code failed;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    std::string path = failed ? fileName : (executable.parent_path() / fileName).string();
    // Its code serves objects that live until the process ends: it is never unloaded. A second
    // dlopen of the same file finds the module already loaded.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        error = reason ? reason : "cannot load " + path;
        return nullptr;
    }
    void* entry = ::dlsym(module, symbol);
    if (!entry) error = path + " has no " + symbol;
    return entry;
}

} // namespace shell
