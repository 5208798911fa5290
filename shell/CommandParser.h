#pragma once

#include "platform/core/ParamText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The blanks that separate the words of a line: space and tab.
inline constexpr std::string_view kWordBlanks = " \t";

// The arguments of `call`, separated by blanks: "-" is an absent argument, a word that begins and
// ends with "'" is taken without them (to carry blanks), any other word literally, quotes and all.
std::vector<core::OptText> splitCallArguments(std::string_view text);

// "X,Y" into two numbers; nothing when the text is not two finite numbers separated by a comma.
std::optional<std::pair<double, double>> parsePoint(std::string_view text);

// What the argument parser of a command made of the text after the command word. Each parser fills
// the fields its command reads; `text` is always the argument as the line gave it.
struct Arguments {
    std::string text;
    // A name to look for: the text of `tap TEXT`, the NAME of `press`, the TEXT of `waitfor`, a path.
    std::string name;
    // A count or an index: the tag of `tap #N`, the N of `press`, `alert N` and `erase N`.
    std::optional<int> number;
    std::optional<double> seconds;
    // `tap @X,Y`, and the two points of `drag`.
    std::optional<std::pair<double, double>> point;
    std::optional<std::pair<double, double>> to;
    // The words after the first (`social`, `server`), or the chosen word of a fixed set.
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<core::OptText> callArguments;
    bool flag = false;
};

// Reads a command's argument into `arguments`; a message for the person when the argument is not
// of the command's form (nothing when it is).
using ArgumentParser =
    std::function<std::optional<std::string>(const std::string& text, Arguments& arguments)>;

// The argument forms of the commands. Every piece of argument syntax of the shell is read here.
namespace arguments {

// Anything, ignored (a command that takes no argument does not complain about one).
ArgumentParser none();
// A text that may not be empty; `missing` is the message when it is.
ArgumentParser text(std::string missing);
// A text that may be empty.
ArgumentParser optionalText();
// "TEXT", "#N" (number: the tag) or "@X,Y" (point).
ArgumentParser tapTarget();
// "[N] NAME": number is N (1 when not given), name the rest.
ArgumentParser press();
// "TEXT [SECONDS]": name and seconds (defaultSeconds when the last word is not a number).
ArgumentParser textAndSeconds(double defaultSeconds);
// A number of seconds, from zero to a day; `command` names the command in the messages.
ArgumentParser seconds(std::string command);
// "[N]": a count of one or more, nothing when not given.
ArgumentParser optionalCount(std::string bad);
// A code of digits, or `word`, into name.
ArgumentParser codeOrWord(std::string word, std::string bad);
// "N" (number) or a text (name).
ArgumentParser indexOrText();
// "X1,Y1 X2,Y2" (point and to).
ArgumentParser twoPoints(std::string bad);
// One word of `choices`, into words[0].
ArgumentParser choice(std::vector<std::string> choices, std::string bad);
// "WORD key=value…": words[0] is one of `choices`, pairs the rest.
ArgumentParser wordAndPairs(std::vector<std::string> choices, std::string badWord);
// "MANAGER OPERATION ARG…": words[0..1], the arguments as splitCallArguments reads them.
ArgumentParser call();
// "PATH KIND [sticky]": name the path, words[0] the kind (one of `kinds`), flag for sticky.
ArgumentParser faultOnPath(std::vector<std::string> kinds);
// "[WORD]": name the word, empty when not given.
ArgumentParser optionalWord(std::string bad);
// "ROW" (number, from 0) or a day "yyyy-MM-dd" that exists (name).
ArgumentParser rowOrDate(std::string bad);

} // namespace arguments

} // namespace shell
