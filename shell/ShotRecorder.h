#pragma once

#include "shell/Display.h"

#include <memory>
#include <string>

namespace ui {
class Window;
}

namespace shell {

// Pictures of the screen: `shot FILE`, and with --shots DIR a numbered picture after every command
// that changed what the screen shows (001.png, 002.png... each written only when it differs from
// the one before), each listed in DIR/shots.txt with the command that made it:
//     001.png after line 3: tap @160,507
class ShotRecorder {
public:
    // The window as PNG at twice the scale; false with a message.
    static bool writeShot(const std::shared_ptr<ui::Window>& window, const std::string& path,
                          std::string& error);

    ShotRecorder() = default;
    explicit ShotRecorder(std::string folder) : m_folder(std::move(folder)) {}
    bool recording() const { return !m_folder.empty(); }
    // The list of the pictures, in the folder.
    static constexpr const char* kListName = "shots.txt";

    // Creates the folder and an empty list; false with a message when it cannot.
    bool prepare(std::string& error);
    // Renders the window and, when the screen changed, writes the next numbered picture and lists it
    // with `madeBy` (the command's line number and text, as printed). Answers the file written (""
    // when nothing changed or nothing could be written; a write error is returned in error).
    std::string afterCommand(const std::shared_ptr<ui::Window>& window, const std::string& madeBy,
                             std::string& error);

private:
    std::string listPath() const;

    std::string m_folder;
    int m_count = 0;
    // The digest of the last picture written.
    std::string m_lastDigest;
};

} // namespace shell
