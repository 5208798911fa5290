#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text form of a student's answer as it is sent: one letter for a single-choice question; for a
// multiple-choice question the ticked letters, each followed by "、", in the order they were ticked.
class AnswerLetters {
public:
    static constexpr const char* kSeparator = "、";

    // "A" for 0 up to "F" for 5; empty outside.
    static std::string letter(int number);
    // The letter followed by the separator ("C、").
    static std::string mulItem(int number);
    // The numbers of the letters A to F that a text contains anywhere, in letter order.
    static std::vector<int> lettersContained(std::string_view text);
    // The number of a text that is exactly one letter A to E, or -1.
    static int singleLetter(std::string_view text);
};
