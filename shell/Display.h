#pragma once

#include <memory>
#include <string>

namespace ui {
class Window;
}

namespace shell {

class AppHost;
class Shell;

// A picture of the screen.
class Picture {
public:
    virtual ~Picture() = default;
    virtual bool empty() const = 0;
    // Its size and a hash of its pixels: what is kept of a picture to tell whether the next one
    // differs, instead of the picture itself (2.9 MB at twice the screen).
    virtual std::string digest() const = 0;
    // False with a message.
    virtual bool writePng(const std::string& path, std::string& error) const = 0;
};

// Drawing for the shell: pictures of the screen and the window a person uses. Drawing needs cairo,
// pango and SDL with their dozens of libraries, which a headless run never uses and should not pay
// for at every start, so it lives in a module beside the executable (veltaro-display.so), loaded
// the first time a picture or the window is asked for.
class Display {
public:
    static constexpr const char* kModuleName = "veltaro-display.so";
    static constexpr const char* kEntryPoint = "veltaroDisplay";

    virtual ~Display() = default;

    // The module's display, loaded once; nothing, with a message, when it cannot be loaded.
    static Display* shared(std::string& error);

    // The window drawn at twice its size in points.
    virtual std::unique_ptr<Picture> render(ui::Window& window) = 0;
    // Runs the application in a real window until it ends or the window closes; answers the
    // status to exit with.
    virtual int runWindow(AppHost& host, Shell& commands) = 0;
};

} // namespace shell
