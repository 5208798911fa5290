#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The application's home: Documents/, Library/ and Library/Preferences/ below one root folder.
// The root is configurable (the shell's --home, a test's temporary folder); until one is set it is
// $VELTARO_HOME, or else a fresh temporary folder, so a run without a home is a first launch.
// The folders are created when the root is set and whenever a path is asked for.
class Sandbox {
public:
    static void setRoot(const std::string& root);
    static std::string home();
    static std::string documents();
    static std::string library();
    static std::string preferences();
    // Where the application's own resources live (images and icon files named in code).
    static std::string bundle();

    // Counts the times a root was set, so holders of cached contents (the user defaults) read the home
    // afresh.
    static unsigned generation();

    // The path of a file directly in Documents or Library; nothing when name is not a safe file name.
    static std::optional<std::string> documentPath(std::string_view name);
    static std::optional<std::string> libraryPath(std::string_view name);
};

} // namespace core
