#include "client/QuestionBank/Practice/AllPeoject.h"

void AllPeoject::initWithDictionary(const core::Value& row) {
    m_CT_ID = row["CT_ID"];
    m_CT_Name = row["CT_Name"];
    m_CT_PID = row["CT_PID"];
    m_CT_Order = row["CT_Order"];
    m_CT_UserStatus = row["CT_UserStatus"];
    m_CT_Child.clear();
    // Only dictionaries become projects; anything else in the list is skipped.
    for (const auto& child : row["CT_Child"].items())
        if (child.isObject()) m_CT_Child.push_back(AllpeojectRow::make(child));
}
