/*
 * Copies the four values of a followed-project row, unconverted.
 */
#include "client/QuestionBank/Practice/UserPeoject.h"

void UserPeoject::initWithDictionary(const core::Value& row) {
    m_CT_ID = row["CT_ID"];
    m_CT_Name = row["CT_Name"];
    m_CT_PID = row["CT_PID"];
    m_CT_PName = row["CT_PName"];
}
