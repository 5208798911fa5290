#include "shell/display/ModuleDisplay.h"

#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/window/AppWindow.h"
#include "shell/AppHost.h"
#include "shell/CommandReader.h"
#include "shell/Shell.h"

#include <cstdint>
#include <functional>
#include <iostream>
#include <string_view>

namespace shell {

namespace {

class BitmapPicture : public Picture {
public:
    explicit BitmapPicture(render::Bitmap bitmap) : m_bitmap(std::move(bitmap)) {}
    bool empty() const override { return m_bitmap.empty(); }
    std::string digest() const override {
        // A 64-bit hash of the pixels, six times quicker than a SHA-256 of them; it only tells a picture
        // from the one before it, so it needs no strength against a crafted collision.
        const std::string_view pixels(reinterpret_cast<const char*>(m_bitmap.data()),
                                      static_cast<std::size_t>(m_bitmap.stride()) *
                                          static_cast<std::size_t>(m_bitmap.height()));
        const std::uint64_t parts[3] = {static_cast<std::uint64_t>(m_bitmap.width()),
                                        static_cast<std::uint64_t>(m_bitmap.height()),
                                        std::hash<std::string_view>{}(pixels)};
        return std::string(reinterpret_cast<const char*>(parts), sizeof parts);
    }
    bool writePng(const std::string& path, std::string& error) const override {
        return m_bitmap.writePng(path, &error);
    }

private:
    render::Bitmap m_bitmap;
};

} // namespace

std::unique_ptr<Picture> ModuleDisplay::render(ui::Window& window) {
    return std::make_unique<BitmapPicture>(render::Renderer::renderWindow(window));
}

// A real window: a person clicks, drags and types, or types commands at the terminal; the side panel
// carries what happens outside the application. Real time drives the loop.
int ModuleDisplay::runWindow(AppHost& host, Shell& commands) {
    auto command = [&commands](const char* line) {
        return [&commands, line] { commands.executeLine(line); };
    };
    window::SidePanel panel({
        {"返回 back", command("back")},
        {"后台 resign", command("resign")},
        {"前台 activate", command("activate")},
        {"重启 relaunch", command("relaunch")},
        {"WiFi", command("net wifi")},
        {"蜂窝 cellular", command("net cellular")},
        {"断网 offline", command("net none")},
    });
    window::AppWindow appWindow(std::move(panel));
    std::string error;
    if (!appWindow.open(error)) {
        std::cerr << "veltaro: " << printable(error, std::string::npos) << "\n";
        return 2;
    }
    int status = 0;
    host.setExitHandler([&](int code) {
        status = code;
        std::cout << "the application ended with status " << code << std::endl;
        appWindow.stop();
    });
    // A window closed, destroyed, or whose display went away, ends the shell: a command waiting then
    // stops too.
    appWindow.onClose = [&commands] { commands.requestQuit(); };
    // Commands typed at the terminal (or piped in) run beside the clicks; the window stays open when
    // they end, until it is closed, `quit` is typed or Ctrl-C pressed twice.
    CommandReader reader(
        commands, [&appWindow] { appWindow.stop(); }, true);
    reader.start();
    appWindow.run();
    reader.restoreTerminal();
    // The handler holds this run's locals.
    host.setExitHandler(nullptr);
    if (appWindow.displayLost()) {
        std::cerr << "veltaro: the display went away; the window is closed" << std::endl;
        return 1;
    }
    if (appWindow.destroyedFromOutside()) {
        std::cerr << "veltaro: the window was destroyed by another program; the shell ends" << std::endl;
        return 1;
    }
    return status;
}

} // namespace shell

shell::Display* veltaroDisplay() {
    static shell::ModuleDisplay display;
    return &display;
}
