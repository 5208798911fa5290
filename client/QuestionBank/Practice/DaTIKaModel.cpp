/*
 * Fills one answer-card entry from its reply row, turning the ids, counts and flags into integers
 * and keeping TestTime as it came.
 */
#include "client/QuestionBank/Practice/DaTIKaModel.h"

void DaTIKaModel::initWithDictionary(const core::Value& row) {
    m_TestPaperID = row["TestPaperID"].integerValue();
    m_QuestionPKID = row["QuestionPKID"].integerValue();
    m_QuesRightCount = row["QuesRightCount"].integerValue();
    m_QuesIsDone = row["QuesIsDone"].integerValue();
    m_AnswerIsRight = row["AnswerIsRight"].integerValue();
    m_TestTime = row["TestTime"];
}
