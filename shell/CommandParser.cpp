/*
 * Splits a line into a command name and argument, then turns that argument into the fields a
 * command reads. parseCommandLine does the first step. The functions in the arguments namespace do
 * the second: they build closures that own copies of their messages and choices, so a closure can
 * outlive the call that made it. A closure returns a message when the argument is refused and
 * nothing when it is accepted. Fields may already be written when a message comes back, so the
 * result has to be looked at before the fields. None of the closures sets Arguments::text.
 */
#include "shell/CommandParser.h"

#include "platform/core/CivilDate.h"
#include "platform/core/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace shell {

namespace {

bool isBlank(char c) {
    return kWordBlanks.find(c) != std::string_view::npos;
}

std::string trimmed(std::string_view text) {
    return core::trim(text, kWordBlanks);
}

// Empty text is not a number here. The lambda takes unsigned char because std::isdigit is
// undefined for negative values, which the bytes of non-ASCII text are where char is signed.
bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Takes whatever strtod takes, so "1e3" is 1000 and "nan" and "inf" are numbers too; callers that
// cannot use those test for them.
std::optional<double> parseNumber(std::string_view text) {
    std::string copy = trimmed(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole text must have been
    // consumed: "3x" is refused rather than read as 3.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

// A whole number of at most nine digits (no sign), so that it fits an int.
std::optional<int> parseCount(std::string_view text) {
    // Leading zeros count towards the nine digits: "007" is 7, but "0000000001" is refused. The
    // check comes before atoi, whose result is undefined when the value does not fit.
    if (!isDigits(text) || text.size() > 9) return std::nullopt;
    return std::atoi(std::string(text).c_str());
}

// The first word of a text and the rest after it, both trimmed.
std::pair<std::string, std::string> splitWord(std::string_view text) {
    std::string whole = trimmed(text);
    // The text is trimmed already, so a blank found here is never the first character. The first
    // word is therefore empty only when the whole text is, which words() relies on to stop.
    auto blank = whole.find_first_of(kWordBlanks);
    if (blank == std::string::npos) return {whole, {}};
    return {whole.substr(0, blank), trimmed(whole.substr(blank + 1))};
}

// The text before the last word and the last word.
std::pair<std::string, std::string> splitLastWord(std::string_view text) {
    std::string whole = trimmed(text);
    auto blank = whole.find_last_of(kWordBlanks);
    // A single word comes back as the last word with nothing before it, the reverse of splitWord.
    // textAndSeconds uses the empty first part to tell that there is no text besides that word.
    if (blank == std::string::npos) return {{}, whole};
    return {trimmed(whole.substr(0, blank)), whole.substr(blank + 1)};
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    // splitWord works on its own copy of the text, so assigning its result over the pair that
    // holds rest.second is fine.
    for (auto rest = splitWord(text); !rest.first.empty(); rest = splitWord(rest.second))
        out.push_back(rest.first);
    return out;
}

bool isOneOf(const std::string& word, const std::vector<std::string>& choices) {
    return std::find(choices.begin(), choices.end(), word) != choices.end();
}

using Error = std::optional<std::string>;

// The longest wait: a day. A longer one is a slip (milliseconds for seconds, a digit too many) that
// would hold the shell, or spin through a script's timers, for ages.
constexpr double kLongestWait = 86400;

std::string waitRange(const std::string& command) {
    // The cast makes the message say 86400; to_string of a double would add six decimals.
    return command + " takes 0 to " + std::to_string(static_cast<int>(kLongestWait)) + " seconds";
}

} // namespace

std::optional<Command> parseCommandLine(std::string_view line) {
    // The newline has to go first, or the carriage return of a CRLF ending would not be the last
    // character.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    if (start == line.size() || line[start] == '#') return std::nullopt;
    std::size_t nameEnd = start;
    while (nameEnd < line.size() && !isBlank(line[nameEnd]))
        ++nameEnd;
    Command command;
    command.name = std::string(line.substr(start, nameEnd - start));
    // Skips exactly one blank after the name, so "type", two blanks and "a" types a blank and then
    // "a".
    std::string_view rest = nameEnd < line.size() ? line.substr(nameEnd + 1) : std::string_view();
    command.argument = command.name == "type" ? std::string(rest) : trimmed(rest);
    return command;
}

std::vector<core::OptText> splitCallArguments(std::string_view text) {
    std::vector<core::OptText> arguments;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i == text.size()) break;
        // A quoted word runs to the next quote that ends a word (followed by a blank or the end).
        if (text[i] == '\'') {
            // A quote inside a word does not close it: 'it's here' b gives "it's here" and "b".
            // Two quotes with nothing between them give an empty argument, which differs from an
            // absent one.
            std::size_t close = i + 1;
            while (close < text.size() &&
                   !(text[close] == '\'' && (close + 1 == text.size() || isBlank(text[close + 1]))))
                ++close;
            if (close < text.size()) {
                arguments.emplace_back(std::string(text.substr(i + 1, close - i - 1)));
                i = close + 1;
                continue;
            }
        }
        // A word with an opening quote but no closing one also lands here and is taken up to the
        // next blank, with its quote kept.
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        std::string word(text.substr(i, end - i));
        // Only a bare dash is absent. A dash in quotes was added by the branch above and stays the
        // text "-".
        if (word == "-")
            arguments.emplace_back(std::nullopt);
        else
            arguments.emplace_back(word);
        i = end;
    }
    return arguments;
}

std::optional<std::pair<double, double>> parsePoint(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = parseNumber(text.substr(0, comma));
    auto y = parseNumber(text.substr(comma + 1));
    // "nan" and "inf" read as numbers, but no point of the screen is one.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
    return std::make_pair(*x, *y);
}

namespace arguments {

ArgumentParser none() {
    return [](const std::string&, Arguments&) -> Error { return std::nullopt; };
}

ArgumentParser text(std::string missing) {
    return [missing](const std::string& text, Arguments& out) -> Error {
        // Trimming serves the emptiness test only; the name keeps its surrounding blanks, which
        // matter to a command that gets its argument untrimmed.
        if (trimmed(text).empty()) return missing;
        out.name = text;
        return std::nullopt;
    };
}

ArgumentParser optionalText() {
    return [](const std::string& text, Arguments& out) -> Error {
        out.name = text;
        return std::nullopt;
    };
}

ArgumentParser tapTarget() {
    return [](const std::string& text, Arguments& out) -> Error {
        if (text.empty()) return "tap needs a text, #TAG or @X,Y";
        // Only digits after "#" make a tag, so "#sale" or a lone "#" is looked for as text. A text
        // that begins with "@" has no such way out: it must be a point.
        if (text[0] == '#' && isDigits(std::string_view(text).substr(1))) {
            auto tag = parseCount(std::string_view(text).substr(1));
            // Reached with more than nine digits, which parseCount refuses; the answer is the one
            // for a tag that is not on the screen.
            if (!tag) return "no visible view with tag " + text.substr(1);
            out.number = tag;
        } else if (text[0] == '@') {
            out.point = parsePoint(std::string_view(text).substr(1));
            if (!out.point) return "tap @X,Y needs two numbers";
        } else {
            out.name = text;
        }
        return std::nullopt;
    };
}

ArgumentParser press() {
    return [](const std::string& text, Arguments& out) -> Error {
        auto [first, rest] = splitWord(text);
        out.number = 1;
        out.name = trimmed(text);
        // A number is a count only when something follows it: "2 Save" is the second "Save", while
        // "2" alone keeps the defaults and looks for the first "2".
        if (isDigits(first) && !rest.empty()) {
            out.number = parseCount(first);
            if (!out.number || *out.number < 1) return "press counts from 1: press [N] NAME";
            out.name = rest;
        }
        if (out.name.empty()) return "press needs a title, text or image name: press [N] NAME";
        return std::nullopt;
    };
}

ArgumentParser textAndSeconds(double defaultSeconds) {
    return [defaultSeconds](const std::string& text, Arguments& out) -> Error {
        auto [before, last] = splitLastWord(text);
        out.name = trimmed(text);
        out.seconds = defaultSeconds;
        if (!before.empty()) {
            // The last word counts as seconds only when it is a finite number after some text:
            // "Done 5" waits 5 seconds for "Done", whereas "5" and "Up to inf" are names as a
            // whole and get the default wait.
            if (auto seconds = parseNumber(last); seconds && std::isfinite(*seconds)) {
                if (*seconds < 0) return "the seconds to wait cannot be negative";
                if (*seconds > kLongestWait) return waitRange("waitfor");
                out.name = before;
                out.seconds = seconds;
            }
        }
        if (out.name.empty()) return "waitfor needs a text: waitfor TEXT [SECONDS]";
        return std::nullopt;
    };
}

ArgumentParser seconds(std::string command) {
    return [command](const std::string& text, Arguments& out) -> Error {
        const auto value = parseNumber(text);
        // NaN needs its own test because it compares false with both limits below and would pass
        // them. Infinity is caught by the upper limit.
        if (!value || std::isnan(*value)) return command + " needs a number of seconds";
        if (*value < 0) return "the seconds to " + command + " cannot be negative";
        if (*value > kLongestWait) return waitRange(command);
        out.seconds = value;
        return std::nullopt;
    };
}

ArgumentParser optionalCount(std::string bad) {
    return [bad](const std::string& text, Arguments& out) -> Error {
        // Number stays unset here, so the command can tell a missing count from a given one.
        if (text.empty()) return std::nullopt;
        out.number = parseCount(text);
        if (!out.number || *out.number < 1) return bad;
        return std::nullopt;
    };
}

ArgumentParser codeOrWord(std::string word, std::string bad) {
    return [word, bad](const std::string& text, Arguments& out) -> Error {
        // The code is kept as text, so its leading zeros survive.
        if (text != word && (!isDigits(text) || text.size() > 9)) return bad;
        out.name = text;
        return std::nullopt;
    };
}

ArgumentParser indexOrText() {
    return [](const std::string& text, Arguments& out) -> Error {
        // Both fields are filled for a number: "3" gives number 3 and name "3". Anything
        // parseCount refuses, such as ten digits, leaves number unset and only the name to go by.
        out.number = parseCount(text);
        out.name = text;
        return std::nullopt;
    };
}

ArgumentParser twoPoints(std::string bad) {
    return [bad](const std::string& text, Arguments& out) -> Error {
        // The points are split at the first blank, so neither may contain one: "10, 20 30,40" is
        // refused. A third word stays in the second part and makes its y unreadable.
        auto [first, second] = splitWord(text);
        out.point = parsePoint(first);
        out.to = parsePoint(second);
        if (!out.point || !out.to) return bad;
        out.words = {first, second};
        return std::nullopt;
    };
}

ArgumentParser choice(std::vector<std::string> choices, std::string bad) {
    return [choices, bad](const std::string& text, Arguments& out) -> Error {
        std::string word = trimmed(text);
        if (!isOneOf(word, choices)) return bad;
        out.words = {word};
        return std::nullopt;
    };
}

ArgumentParser wordAndPairs(std::vector<std::string> choices, std::string badWord) {
    return [choices, badWord](const std::string& text, Arguments& out) -> Error {
        auto all = words(text);
        if (all.empty() || !isOneOf(all[0], choices)) return badWord;
        out.words = {all[0]};
        for (std::size_t i = 1; i < all.size(); ++i) {
            // Splits at the first "=", so "a=b=c" is key "a" with value "b=c". An empty key or
            // value is accepted, and repeated keys are kept in order.
            auto eq = all[i].find('=');
            if (eq == std::string::npos) return "social takes key=value pairs, not \"" + all[i] + "\"";
            // Pairs are appended, not replaced, so the parser expects a fresh Arguments.
            out.pairs.emplace_back(all[i].substr(0, eq), all[i].substr(eq + 1));
        }
        return std::nullopt;
    };
}

ArgumentParser call() {
    return [](const std::string& text, Arguments& out) -> Error {
        auto [managerName, rest] = splitWord(text);
        auto [operation, callArguments] = splitWord(rest);
        if (managerName.empty() || operation.empty()) return "call needs MANAGER OPERATION ARG…";
        out.words = {managerName, operation};
        // The rest goes on as one text instead of through words(), which would break quoted
        // arguments at their blanks.
        out.callArguments = splitCallArguments(callArguments);
        return std::nullopt;
    };
}

ArgumentParser faultOnPath(std::vector<std::string> kinds) {
    return [kinds](const std::string& text, Arguments& out) -> Error {
        auto all = words(text);
        if (all.size() < 2)
            return "server fault needs a method path and a kind: server fault PATH KIND [sticky]";
        if (!isOneOf(all[1], kinds)) {
            std::string list;
            // The list comes from the same kinds the test uses, so the message names exactly what
            // is accepted.
            for (const auto& kind : kinds)
                list += (list.empty() ? "" : ", ") + kind;
            return "no fault kind \"" + all[1] + "\" (the kinds: " + list + ")";
        }
        if (all.size() > 3 || (all.size() == 3 && all[2] != "sticky"))
            return "server fault takes only \"sticky\" after the kind";
        out.name = all[0];
        out.words = {all[1]};
        out.flag = all.size() == 3;
        return std::nullopt;
    };
}

ArgumentParser optionalWord(std::string bad) {
    return [bad](const std::string& text, Arguments& out) -> Error {
        auto all = words(text);
        if (all.size() > 1) return bad;
        if (!all.empty()) out.name = all[0];
        return std::nullopt;
    };
}

ArgumentParser rowOrDate(std::string bad) {
    return [bad](const std::string& text, Arguments& out) -> Error {
        // The row is tried first, so digits without dashes are a row: "20240131" is row 20240131,
        // not a day.
        if (auto row = parseCount(text)) {
            out.number = row;
            return std::nullopt;
        }
        if (core::CivilDate::parse(text)) {
            out.name = text;
            return std::nullopt;
        }
        // Of the form, but no day of the calendar: say which part is wrong.
        const std::string_view day(text);
        // The length is tested first because the indexes and substr calls after it need all ten
        // characters.
        if (day.size() != 10 || day[4] != '-' || day[7] != '-' || !isDigits(day.substr(0, 4)) ||
            !isDigits(day.substr(5, 2)) || !isDigits(day.substr(8, 2)))
            return bad;
        const int year = std::atoi(std::string(day.substr(0, 4)).c_str());
        const int month = std::atoi(std::string(day.substr(5, 2)).c_str());
        if (year < 1) return text + " does not exist: the years begin at 0001";
        // Must come before the month's name is looked up, since month - 1 indexes a table of
        // twelve.
        if (month < 1 || month > 12) return text + " does not exist: the months are 01 to 12";
        static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
        // Year and month have passed by now, which leaves the day at fault: for "2023-02-30" the
        // message ends in "February 2023 has 28 days".
        return text + " does not exist: " + kMonths[month - 1] + " " + std::to_string(year) + " has " +
               std::to_string(core::CivilDate::daysInMonth(year, month)) + " days";
    };
}

} // namespace arguments

} // namespace shell
