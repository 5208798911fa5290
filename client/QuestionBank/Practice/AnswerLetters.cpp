/*
 * Maps option numbers to letters and back by their distance from 'A': 2 gives "C", and "C" gives
 * 2.
 */
#include "client/QuestionBank/Practice/AnswerLetters.h"

std::string AnswerLetters::letter(int number) {
    if (number < 0 || number > 5) return {};
    return std::string(1, static_cast<char>('A' + number));
}

std::string AnswerLetters::mulItem(int number) {
    const std::string l = letter(number);
    return l.empty() ? l : l + kSeparator;
}

std::vector<int> AnswerLetters::lettersContained(std::string_view text) {
    std::vector<int> numbers;
    // Walks the letters, not the text: "C、A、" gives 0, 2, and a repeated letter counts once.
    for (int number = 0; number < 6; ++number)
        if (text.find(static_cast<char>('A' + number)) != std::string_view::npos) numbers.push_back(number);
    return numbers;
}

int AnswerLetters::singleLetter(std::string_view text) {
    if (text.size() != 1 || text[0] < 'A' || text[0] > 'E') return -1;
    return text[0] - 'A';
}
