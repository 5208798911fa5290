/*
 * Copies five reply fields into the row without converting them, replacing earlier values.
 */
#include "client/QuestionBank/Practice/AllpeojectRow.h"

void AllpeojectRow::initWithDictionary(const core::Value& row) {
    m_CT_ID = row["CT_ID"];
    m_CT_Name = row["CT_Name"];
    m_CT_PID = row["CT_PID"];
    m_CT_Order = row["CT_Order"];
    m_CT_UserStatus = row["CT_UserStatus"];
}
