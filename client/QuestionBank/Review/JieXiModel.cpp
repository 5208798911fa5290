/*
 * Fills a question record from one reply row. Ids and result codes are turned into integers, most
 * other fields keep the reply's value, and the favourite flag and the list of analyses are
 * derived.
 */
#include "client/QuestionBank/Review/JieXiModel.h"

namespace {

// Ids come as numbers or digits; anything else (null, an object) reads as 0.
std::int64_t integerOf(const core::Value& value) {
    if (value.isNumber() || value.isString() || value.isBool()) return value.integerValue();
    return 0;
}

} // namespace

// Can be run again on a used record: the analyses are cleared first, because the loop at the end
// appends to them.
void JieXiModel::initWithDictionary(const core::Value& row) {
    m_KeyPContent.clear();
    m_UserId = integerOf(row["UserId"]);
    m_TestPaperPKID = integerOf(row["TestPaperPKID"]);
    m_QuestionPKID = integerOf(row["QuestionPKID"]);
    m_QuesRecommend = integerOf(row["QuesRecommend"]);
    m_AnsResult = integerOf(row["AnsResult"]);
    m_AllQuesCount = row["AllQuesCount"];
    m_PaperQuesNUM = row["PaperQuesNUM"];
    m_QuesContent = row["QuesContent"];
    m_QuesAnswerChoice = row["QuesAnswerChoice"];
    m_TestPaperAns = row["TestPaperAns"];
    m_QuesRightAns = row["QuesRightAns"];
    m_RightPersent = row["RightPersent"];
    m_QuesAboutKeyP = row["QuesAboutKeyP"];
    m_QuesAnswerType = row["QuesAnswerType"];
    m_QuesType = row["QuesType"];
    m_QuesTime = row["QuesTime"];
    m_QuesDifficulty = row["QuesDifficulty"];
    m_SubTim = row["SubTim"];
    m_QuesIsCollect = row["QuesIsCollect"].text();
    // Only the exact text "1" counts as a favourite; an empty text or "0" gives false.
    m_isRemark = m_QuesIsCollect == "1";
    // An analysis list of another shape holds no analyses.
    for (const auto& analysis : row["KeyPContent"].items())
        m_KeyPContent.push_back(std::make_shared<JieXiRom>(analysis));
}
