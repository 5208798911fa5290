#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

// The command line of `veltaro`.
struct ShellOptions {
    // The web services; nothing starts the stand-in server in-process on a loopback port.
    std::optional<std::string> baseUrl;
    // The web site; the base address when not given.
    std::optional<std::string> siteUrl;
    // The application's home, kept between runs; a fresh temporary one when not given.
    std::optional<std::string> home;
    double screenWidth = 320;
    double screenHeight = 568;
    // Commands from this file, in virtual time; the terminal otherwise.
    std::optional<std::string> script;
    // The playback proxy's port.
    int proxyPort = 20140;
    // Settings of the in-process stand-in server, so a script can try the public-login mode and the
    // update alert: the public-login switch's status and the newest version it announces.
    std::optional<std::string> switchStatus;
    std::optional<std::string> lastVersion;
    // The code every verification message of the in-process server carries, so a script can type it.
    std::optional<std::string> smsCode;
    // The merchant's private key for signing payments: a PKCS #8 PEM file. Without it the shell makes a
    // throwaway key. The in-process server always verifies notices with a throwaway key's public half,
    // so a key of one's own there leaves paid orders unpaid, as a server holding another key would.
    std::optional<std::string> merchantKey;
    // A numbered picture of the screen after every command of a script that changed it.
    std::optional<std::string> shots;
    // A real window instead of the terminal: clicks, drags and keys drive the application.
    bool window = false;
    bool help = false;
};

// Reads the arguments after the program name; an error message for an unknown option, a missing
// value or a malformed one.
struct ParsedOptions {
    ShellOptions options;
    std::string error;
};
ParsedOptions parseShellOptions(const std::vector<std::string>& args);

std::string shellUsage();

} // namespace shell
