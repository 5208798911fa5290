#include "shell/CommandParser.h"

#include <cstdlib>

namespace shell {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::optional<double> parseNumber(std::string_view text) {
    std::string copy = trim(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

} // namespace

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::optional<Command> parseCommandLine(std::string_view line) {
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
    std::string_view rest = nameEnd < line.size() ? line.substr(nameEnd + 1) : std::string_view();
    command.argument = command.name == "type" ? std::string(rest) : trim(rest);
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
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        std::string word(text.substr(i, end - i));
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
    if (!x || !y) return std::nullopt;
    return std::make_pair(*x, *y);
}

} // namespace shell
