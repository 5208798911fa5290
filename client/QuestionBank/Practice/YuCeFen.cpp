/*
 * Copies the five figures of a score row as they come, without converting or checking them.
 */
#include "client/QuestionBank/Practice/YuCeFen.h"

void YuCeFen::initWithDictionary(const core::Value& row) {
    m_UQAllCount = row["UQAllCount"];
    m_UQPredictionScore = row["UQPredictionScore"];
    m_UQRightCount = row["UQRightCount"];
    m_UQRightPercent = row["UQRightPercent"];
    m_UTDayCount = row["UTDayCount"];
}
