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

    // Makes root the home, as setRoot does, once this process has it to itself: a lock on the file
    // kLockFileName in it, which this process holds until another root is set or it ends, however it
    // ends (the system drops the lock with the process). Claiming the held home again (a relaunch, a
    // second application host in one process) keeps it. Unless the answer is Claimed nothing in the
    // home was read or written and the root is as it was; why says what went wrong.
    enum class Claim { Claimed, InUse, Failed };
    static Claim claimRoot(const std::string& root, std::string& why);
    static constexpr const char* kLockFileName = "home.lock";
    static std::string home();
    static std::string documents();
    static std::string library();
    static std::string preferences();
    // The application's own resources (pictures, files it ships): the folder installed beside the
    // program. It is $VELTARO_RESOURCES when set, else the first "resources" folder found beside the
    // executable, one or two folders up (the build tree), or in ../share/veltaro.
    static std::string bundle();
    // Points the resources elsewhere (a test's own folder); an empty path goes back to the search.
    static void setBundle(const std::string& folder);

    // A file of the resources by its name and type ("example.utf8", "srt" -> example.utf8.srt; an
    // empty type takes the name as it is); nothing when there is no such file or the name is unsafe.
    static std::optional<std::string> pathForResource(std::string_view name, std::string_view type);

    // A picture of the resources as code names it: "arrow", "arrow.png", "arrow@2x.png" and "arrow@3x"
    // all name the picture "arrow", kept as arrow.png, arrow@2x.png and arrow@3x.png. The file chosen is
    // the one whose scale best suits the screen: the smallest at least as fine, else the finest there
    // is. A scale inside a name ("a@3x copy.png") is part of that name.
    struct ImageFile {
        std::string path;
        double scale = 1;
    };
    static std::optional<ImageFile> imageFile(std::string_view name, double screenScale);
    // The picture's name without extension and scale ("arrow@2x.png" -> "arrow").
    static std::string imageBaseName(std::string_view name);

    // Counts the times a root was set, so holders of cached contents (the user defaults) read the home
    // afresh.
    static unsigned generation();

    // The path of a file directly in Documents or Library; nothing when name is not a safe file name.
    static std::optional<std::string> documentPath(std::string_view name);
    static std::optional<std::string> libraryPath(std::string_view name);
};

} // namespace core
