#pragma once

#include <memory>
#include <string>

namespace ui {
class View;
class Window;
} // namespace ui

namespace shell {

// The `screen` outline: the top screen's class, then its visible texts, buttons and fields in
// reading order, the alerts and sheets with their buttons, and the indicator's status.
std::string screenOutline(const std::shared_ptr<ui::Window>& window);

// The `tree` listing: every view below the window with its class, frame and what it shows.
std::string viewTree(const std::shared_ptr<ui::Window>& window);

// A view as a message names it: its class, its tag, its frame on the screen and the text it shows.
std::string viewDescription(const ui::View& view);

} // namespace shell
