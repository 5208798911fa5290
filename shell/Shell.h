#pragma once

#include "shell/CommandParser.h"
#include "shell/ShotRecorder.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace ui {
class Window;
}

namespace shell {

class AppHost;

// The commands of `veltaro`, run against the application of an AppHost. Output goes to one stream.
class Shell {
public:
    Shell(AppHost& host, std::ostream& out) : m_host(host), m_out(out) {}

    // Runs one line (blank lines and comments do nothing); false when the command failed.
    bool executeLine(const std::string& line);
    bool execute(const Command& command);
    bool quitRequested() const { return m_quit; }

    // Runs a script: every command settles the loop first; the first failing command ends it. Answers
    // the exit status: 0 when every command succeeded, 1 otherwise, or the application's own status
    // when it ended itself.
    int runScript(std::istream& in);

    static std::string helpText();

    // With a folder, runScript writes a numbered picture after every command that changed the screen.
    bool recordShots(const std::string& folder, std::string& error);

private:
    std::shared_ptr<ui::Window> window() const;
    bool fail(const std::string& message);

    bool screen();
    bool tree();
    bool tap(const std::string& argument);
    bool type(const std::string& text);
    bool back();
    bool alert(const std::string& argument);
    bool drag(const std::string& argument);
    bool pull(const std::string& argument);
    bool wait(const std::string& argument);
    bool net(const std::string& argument);
    bool social(const std::string& argument);
    bool link(const std::string& text);
    bool share(const std::string& argument);
    bool expect(const std::string& text);
    bool defaults(const std::string& key);
    bool served(const std::string& path);
    bool call(const std::string& argument);
    bool shot(const std::string& path);
    void recordShot();

    AppHost& m_host;
    std::ostream& m_out;
    bool m_quit = false;
    ShotRecorder m_shots;
};

} // namespace shell
