#pragma once

#include "client/QuestionBank/Practice/QuestionPager.h"

// The practice screen: five questions of a subject-tree node, or of the student's wrong questions
// under a node of the wrong-question tree when KeyID is set, one per page.
class ZhuanXiangTextController : public QuestionPager {
public:
    std::string className() const override { return "ZhuanXiangTextController"; }

    const core::Value& Pro() const { return m_Pro; }
    void setPro(core::Value pro) { m_Pro = std::move(pro); }
    const core::Value& lever() const { return m_lever; }
    void setLever(core::Value lever) { m_lever = std::move(lever); }
    const core::Value& itemID() const { return m_itemID; }
    void setItemID(core::Value itemID) { m_itemID = std::move(itemID); }
    const core::Value& KeyID() const { return m_KeyID; }
    void setKeyID(core::Value keyID) { m_KeyID = std::move(keyID); }
    const core::Value& KeyType() const { return m_KeyType; }
    void setKeyType(core::Value keyType) { m_KeyType = std::move(keyType); }

protected:
    void sendQuestionRequest() override;
    std::string radioIdentifier() const override { return "radioDatiPageCell"; }
    std::string mulIdentifier() const override { return "mulDatiPageCell"; }
    std::optional<core::Value> paperIdForSheet() const override;

private:
    core::Value m_Pro;
    core::Value m_lever;
    core::Value m_itemID;
    core::Value m_KeyID;
    core::Value m_KeyType;
};
