#pragma once

#include "shell/Display.h"

namespace shell {

// The display of the drawing module: pictures through the renderer, the window through SDL.
class ModuleDisplay : public Display {
public:
    std::unique_ptr<Picture> render(ui::Window& window) override;
    int runWindow(AppHost& host, Shell& commands) override;
};

} // namespace shell

// What the shell looks up once it has loaded the module.
extern "C" shell::Display* veltaroDisplay();
