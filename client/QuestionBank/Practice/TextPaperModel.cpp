#include "client/QuestionBank/Practice/TextPaperModel.h"

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void TextPaperModel::initWithDictionary(const core::Value& row) {
    m_TestPaperID = row["TestPaperID"];
    m_QuestionPKID = row["QuestionPKID"];
    m_QuesContent = row["QuesContent"];
    m_QuesAnswerChoice = row["QuesAnswerChoice"];
    m_QuesAnswerType = row["QuesAnswerType"];
    m_QuesUserAnswer = row["QuesUserAnswer"];
    // A null or a text without digits reads as 0, the same as a missing key: no resume point.
    m_LastAnsNum = row["LastAnsNum"].integerValue();
    m_isRemark = false;
    m_isDaTi = false;
}

std::vector<std::string> TextPaperModel::optionTexts() const {
    if (m_QuesAnswerChoice.isNothing()) return {};
    const std::string choices = replaceAll(m_QuesAnswerChoice.text(), "&nbsp;", " ");
    std::vector<std::string> options;
    std::size_t start = 0;
    for (std::size_t at = choices.find("###"); at != std::string::npos; at = choices.find("###", start)) {
        options.push_back(choices.substr(start, at - start));
        start = at + 3;
    }
    options.push_back(choices.substr(start));
    return options;
}
