/*
 * Reads one question row into the model and cuts its joined choices text into separate options.
 */
#include "client/QuestionBank/Practice/TextPaperModel.h"
#include "platform/core/TextUtil.h"

void TextPaperModel::initWithDictionary(const core::Value& row) {
    m_TestPaperID = row["TestPaperID"];
    m_QuestionPKID = row["QuestionPKID"];
    m_QuesContent = row["QuesContent"];
    m_QuesAnswerChoice = row["QuesAnswerChoice"];
    m_QuesAnswerType = row["QuesAnswerType"];
    m_QuesUserAnswer = row["QuesUserAnswer"];
    // A null or a text without digits reads as 0, the same as a missing key: no resume point.
    m_LastAnsNum = row["LastAnsNum"].integerValue();
    // Filling from a row also resets the mark and the answered flag, whatever they were before.
    m_isRemark = false;
    m_isDaTi = false;
}

std::vector<std::string> TextPaperModel::optionTexts() const {
    if (m_QuesAnswerChoice.isNothing()) return {};
    const std::string choices = core::replacingOccurrences(m_QuesAnswerChoice.text(), "&nbsp;", " ");
    std::vector<std::string> options;
    std::size_t start = 0;
    // "A###B&nbsp;1###C" gives "A", "B 1" and "C"; a trailing "###" gives a last empty option.
    for (std::size_t at = choices.find("###"); at != std::string::npos; at = choices.find("###", start)) {
        options.push_back(choices.substr(start, at - start));
        start = at + 3;
    }
    // The text after the last "###"; without any "###" this is the whole text as one option.
    options.push_back(choices.substr(start));
    return options;
}
