#include "shell/display/ModuleDisplay.h"

#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/window/AppWindow.h"
#include "shell/AppHost.h"
#include "shell/Shell.h"

#include <iostream>

namespace shell {

namespace {

class BitmapPicture : public Picture {
public:
    explicit BitmapPicture(render::Bitmap bitmap) : m_bitmap(std::move(bitmap)) {}
    bool empty() const override { return m_bitmap.empty(); }
    bool sameAs(const Picture& other) const override {
        auto* bitmap = dynamic_cast<const BitmapPicture*>(&other);
        if (!bitmap) return false;
        auto difference = render::compareBitmaps(m_bitmap, bitmap->m_bitmap);
        return difference.sameSize && difference.differingPixels == 0;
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

// A real window: a person clicks, drags and types; the side panel carries what happens outside the
// application. Real time drives the loop.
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
        std::cerr << "veltaro: " << error << "\n";
        return 2;
    }
    int status = 0;
    host.setExitHandler([&](int code) {
        status = code;
        std::cout << "the application ended with status " << code << std::endl;
        appWindow.stop();
    });
    appWindow.run();
    return status;
}

} // namespace shell

shell::Display* veltaroDisplay() {
    static shell::ModuleDisplay display;
    return &display;
}
