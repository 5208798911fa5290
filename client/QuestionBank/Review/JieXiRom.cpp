/*
 * Takes the three fields of an analysis as they come, without conversion.
 */
#include "client/QuestionBank/Review/JieXiRom.h"

void JieXiRom::initWithDictionary(const core::Value& row) {
    m_KeyPAuthor = row["KeyPAuthor"];
    m_KeyPContent = row["KeyPContent"];
    m_KeyPConType = row["KeyPConType"];
}
