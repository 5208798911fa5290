#include "shell/ShellOptions.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace shell {

namespace {

// The largest side of a screen, in points: more than any tablet has, and a picture of the screen,
// drawn at twice the size, stays within 4096 pixels a side (64 MiB).
constexpr double kLargestScreenSide = 2048;

bool parseScreen(const std::string& text, double& width, double& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    char* end = nullptr;
    std::string w = text.substr(0, x);
    std::string h = text.substr(x + 1);
    double parsedWidth = std::strtod(w.c_str(), &end);
    if (w.empty() || end != w.c_str() + w.size()) return false;
    double parsedHeight = std::strtod(h.c_str(), &end);
    if (h.empty() || end != h.c_str() + h.size()) return false;
    // The comparisons refuse "nan" as well.
    if (!(parsedWidth >= 1 && parsedWidth <= kLargestScreenSide) ||
        !(parsedHeight >= 1 && parsedHeight <= kLargestScreenSide))
        return false;
    width = parsedWidth;
    height = parsedHeight;
    return true;
}

bool isAsciiDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A port from 1 to 65535, in decimal.
bool isPort(std::string_view text) {
    // At most five digits: a longer run would only overflow on its way to a refusal.
    if (!isAsciiDigits(text) || text.size() > 5) return false;
    const int port = std::stoi(std::string(text));
    return port >= 1 && port <= 65535;
}

// Four decimal numbers from 0 to 255, dotted.
bool isIpv4Address(std::string_view text) {
    in_addr parsed{};
    return ::inet_pton(AF_INET, std::string(text).c_str(), &parsed) == 1;
}

// A host's name: labels of letters, digits, '-' and '_' between dots, none empty, none starting or
// ending with '-', at most 63 characters each. One whose last label is a number is meant as an IPv4
// address and must be one ("999.1.1.1" is neither).
bool isHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    std::string_view last;
    for (std::size_t start = 0;;) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view label = text.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (const unsigned char c : label)
            if (!std::isalnum(c) && c != '-' && c != '_') return false;
        last = label;
        if (dot == text.size()) break;
        start = dot + 1;
    }
    return !isAsciiDigits(last) || isIpv4Address(text);
}

// An address of the web: http:// or https:// (in any case), a host (a name, an IPv4 address or an
// IPv6 address in brackets), an optional port from 1 to 65535, then the path, if any, with its
// query. Anything else would be taken and then fail every request, the first screen never coming.
bool isWebAddress(const std::string& text) {
    // A blank or a control byte belongs in no address.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
        return false;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = text.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = std::string_view(text).substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The port follows the host's last colon: an IPv6 address's own are within its brackets.
    std::optional<std::string_view> port;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        in6_addr parsed{};
        if (close == std::string_view::npos ||
            ::inet_pton(AF_INET6, std::string(authority.substr(1, close - 1)).c_str(), &parsed) != 1)
            return false;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return false;
        if (!after.empty()) port = after.substr(1);
    } else {
        const auto colon = authority.find(':');
        if (!isHostName(authority.substr(0, colon))) return false;
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    return !port || isPort(*port);
}

} // namespace

ParsedOptions parseShellOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    ShellOptions& options = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--window") {
            options.window = true;
            continue;
        }
        static const char* const kWithValue[] = {
            "--base-url",      "--site-url",     "--home",     "--screen", "--script",      "--proxy-port",
            "--switch-status", "--last-version", "--sms-code", "--shots",  "--merchant-key"};
        bool known = false;
        for (const char* name : kWithValue)
            known = known || arg == name;
        if (!known) {
            parsed.error = "unknown option: " + arg;
            return parsed;
        }
        if (i + 1 >= args.size()) {
            parsed.error = arg + " needs a value";
            return parsed;
        }
        const std::string& value = args[++i];
        if (arg == "--base-url" || arg == "--site-url") {
            if (!isWebAddress(value)) {
                parsed.error = arg + " takes an http:// or https:// address, not \"" + value + "\"";
                return parsed;
            }
            (arg == "--base-url" ? options.baseUrl : options.siteUrl) = value;
        } else if (arg == "--home") {
            options.home = value;
        } else if (arg == "--script") {
            options.script = value;
        } else if (arg == "--switch-status") {
            options.switchStatus = value;
        } else if (arg == "--last-version") {
            options.lastVersion = value;
        } else if (arg == "--shots") {
            options.shots = value;
        } else if (arg == "--sms-code") {
            options.smsCode = value;
        } else if (arg == "--merchant-key") {
            options.merchantKey = value;
        } else if (arg == "--screen") {
            if (!parseScreen(value, options.screenWidth, options.screenHeight)) {
                parsed.error = "--screen takes WIDTHxHEIGHT in points, each from 1 to " +
                               std::to_string(static_cast<int>(kLargestScreenSide)) + ", e.g. 320x568";
                return parsed;
            }
        } else if (arg == "--proxy-port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || end != value.c_str() + value.size() || port < 0 || port > 65535) {
                parsed.error = "--proxy-port takes a port number";
                return parsed;
            }
            options.proxyPort = static_cast<int>(port);
        }
    }
    if (options.window && options.script)
        parsed.error = "--window and --script do not go together: the window is driven by a person";
    else if (options.shots && !options.script)
        parsed.error = "--shots goes with --script";
    else if (options.baseUrl && (options.switchStatus || options.lastVersion || options.smsCode))
        parsed.error = "--switch-status, --last-version and --sms-code set the built-in server; they do not "
                       "go with --base-url";
    return parsed;
}

std::string shellUsage() {
    return "usage: veltaro [--base-url URL] [--site-url URL] [--home DIR] [--screen WxH] [--script FILE]\n"
           "               [--proxy-port N] [--switch-status S] [--last-version V] [--sms-code C]\n"
           "               [--shots DIR] [--window] [--merchant-key FILE]\n"
           "  Without --base-url the school stand-in server runs in-process on loopback, its database in "
           "the\n"
           "  home. --base-url and --site-url take http:// or https:// addresses.\n"
           "  Without --home a fresh temporary home is used, so the run is a first launch; a home\n"
           "  given keeps the server's data, its addresses (its port while it is free), and the throwaway\n"
           "  merchant key; a key that cannot be read at a start is kept as it is, and that run pays "
           "nothing.\n"
           "  --screen WxH is the screen in points (320x568 unless given; each side 1 to 2048).\n"
           "  --proxy-port N is the port of the local playback proxy every lesson plays through, online\n"
           "  or downloaded (20140 unless given; 0 picks a free port); when another program holds it,\n"
           "  the proxy takes a free port instead and the player is told that one.\n"
           "  --shots DIR, with --script, writes a numbered PNG of the screen after every command that\n"
           "  changed it, each listed in DIR/shots.txt with that command; the application settles again\n"
           "  before each picture, so a request held past the wait of a command is answered sooner;\n"
           "  --window shows the application in a window that takes clicks, drags and typing, and\n"
           "  commands from standard input (a terminal's prompt, or a pipe); its side panel goes back,\n"
           "  sends the application to the background and back, relaunches it and changes the network.\n"
           "  --merchant-key FILE signs payments with that private key (PKCS #8 PEM); else with a throwaway\n"
           "  key, whose public half the in-process server verifies payment notices with.\n"
           "  VELTARO_LOG=1 in the environment writes the application's log to standard error.\n";
}

} // namespace shell
