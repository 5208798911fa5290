/*
 * Fills one tree node from a reply row and puts it back to having no children and not being
 * expanded, so refilling a node drops its loaded branch.
 */
#include "client/QuestionBank/Practice/TKhomeModer.h"

void TKhomeModer::initWithDictionary(const core::Value& row) {
    m_SubJectPKID = row["SubJectPKID"];
    m_SubJectSName = row["SubJectSName"];
    m_SubQuestionCount = row["SubQuestionCount"];
    m_SubUserQuestionCount = row["SubUserQuestionCount"];
    m_SubJectID = row["SubJectID"];
    m_SubJectName = row["SubJectName"];
    m_SubJectKeyType = row["SubJectKeyType"];
    m_SubJectQuesNum = row["SubJectQuesNum"].integerValue();
    m_children.clear();
    m_isSected = false;
}
