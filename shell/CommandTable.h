#pragma once

#include "shell/CommandParser.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell {

class Shell;

// One command of the shell: everything `execute`, `help` and the grammar page know of it.
struct CommandEntry {
    // The command word, or two words for a command of a family ("server fault", "server clear"):
    // the line's second word picks the entry.
    std::string name;
    // How it is written, e.g. "tap TEXT | #N | @X,Y".
    std::string usage;
    // What it does, in one line.
    std::string help;
    // Reads the argument; a message when it is not of the command's form.
    ArgumentParser parse = arguments::none();
    // Runs it; false when the command failed (it said why through Shell::fail).
    bool (*run)(Shell& shell, const Arguments& arguments) = nullptr;
    // Whether the application settles before it runs (in a script and at the prompt) until the
    // requests the stand-in server holds are answered too. Not for the stand-in server's commands:
    // the application settles up to those requests, which they may be the ones to release or show.
    bool awaitsHeldRequests = true;
};

// The shell's commands, by name. Every file of shell/commands/ adds its entries at start-up:
//
//     namespace {
//     bool runHello(Shell& shell, const Arguments& arguments) { ... }
//     const CommandRegistration kHello{{
//         .name = "hello",
//         .usage = "hello NAME",
//         .help = "greet NAME",
//         .parse = arguments::text("hello needs a name"),
//         .run = runHello,
//     }};
//     } // namespace
class CommandTable {
public:
    static CommandTable& shared();

    // Adds an entry; a second entry of the same name is a programming error and aborts at start-up.
    void add(CommandEntry entry);
    const CommandEntry* find(std::string_view name) const;
    // The second words of the commands named "FIRST SECOND" (e.g. "server fault"), in order.
    std::vector<std::string> subcommands(std::string_view first) const;
    // Every entry, sorted by name.
    const std::vector<CommandEntry>& entries() const { return m_entries; }

    // The lines of `help`: each usage and its help, aligned.
    std::string helpText() const;
    // The grammar page of the docs (Markdown), made from the same entries.
    std::string grammarPage() const;

private:
    std::vector<CommandEntry> m_entries;
};

// Adds an entry to the shared table when the program starts.
struct CommandRegistration {
    explicit CommandRegistration(CommandEntry entry) { CommandTable::shared().add(std::move(entry)); }
};

} // namespace shell
