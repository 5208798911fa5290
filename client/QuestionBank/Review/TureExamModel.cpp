/*
 * Copies twelve values from one reply row into the model by key, unconverted. All the fields are
 * overwritten, so a second call leaves nothing of the earlier row.
 */
#include "client/QuestionBank/Review/TureExamModel.h"

void TureExamModel::initWithDictionary(const core::Value& row) {
    m_TestPaAllLong = row["TestPaAllLong"];
    m_TestPaPKID = row["TestPaPKID"];
    m_TestPaName = row["TestPaName"];
    m_RightPercent = row["RightPercent"];
    m_AverageRightPercent = row["AverageRightPercent"];
    m_HavedoneStr = row["HavedoneStr"];
    m_CountTest = row["CountTest"];
    m_TestPaperSubStatus = row["TestPaperSubStatus"];
    m_TestPaperType = row["TestPaperType"];
    m_TestPaAddTime = row["TestPaAddTime"];
    m_TestPaperYM = row["TestPaperYM"];
    m_TestPaperDay = row["TestPaperDay"];
}
