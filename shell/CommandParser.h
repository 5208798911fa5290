#pragma once

#include "platform/core/ParamText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One line of a script or of the terminal: the command word and the rest of the line.
struct Command {
    std::string name;
    // The text after the command word and the one blank that follows it. For `type` it is the rest of
    // the line exactly as written; every other command gets it trimmed of surrounding blanks.
    std::string argument;
};

// Nothing for a blank line or a comment: "#" starts a comment only as the first thing on a line, so
// "type a#b" types "a#b". A trailing carriage return (a script saved with CRLF) is dropped.
std::optional<Command> parseCommandLine(std::string_view line);

// The arguments of `call`, separated by blanks: "-" is an absent argument, a word that begins and
// ends with "'" is taken without them (to carry blanks), any other word literally, quotes and all.
std::vector<core::OptText> splitCallArguments(std::string_view text);

std::string trim(std::string_view text);

// "X,Y" into two numbers; nothing when the text is not two numbers separated by a comma.
std::optional<std::pair<double, double>> parsePoint(std::string_view text);

} // namespace shell
