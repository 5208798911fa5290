#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

// One node of a question tree (subject, chapter, section or knowledge point), built from one row of a
// tree reply. The home's subject tree reads the SubJectPKID group of keys, the review trees the
// SubJectID group; each tree reads only its own. Texts hold the reply's value as it comes.
class TKhomeModer {
public:
    TKhomeModer() = default;
    explicit TKhomeModer(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<TKhomeModer> make(const core::Value& row) {
        return std::make_shared<TKhomeModer>(row);
    }

    void initWithDictionary(const core::Value& row);

    const core::Value& SubJectPKID() const { return m_SubJectPKID; }
    void setSubJectPKID(core::Value value) { m_SubJectPKID = std::move(value); }
    const core::Value& SubJectSName() const { return m_SubJectSName; }
    void setSubJectSName(core::Value value) { m_SubJectSName = std::move(value); }
    const core::Value& SubQuestionCount() const { return m_SubQuestionCount; }
    void setSubQuestionCount(core::Value value) { m_SubQuestionCount = std::move(value); }
    const core::Value& SubUserQuestionCount() const { return m_SubUserQuestionCount; }
    void setSubUserQuestionCount(core::Value value) { m_SubUserQuestionCount = std::move(value); }
    const core::Value& SubJectID() const { return m_SubJectID; }
    void setSubJectID(core::Value value) { m_SubJectID = std::move(value); }
    const core::Value& SubJectName() const { return m_SubJectName; }
    void setSubJectName(core::Value value) { m_SubJectName = std::move(value); }
    const core::Value& SubJectKeyType() const { return m_SubJectKeyType; }
    void setSubJectKeyType(core::Value value) { m_SubJectKeyType = std::move(value); }
    std::int64_t SubJectQuesNum() const { return m_SubJectQuesNum; }
    void setSubJectQuesNum(std::int64_t value) { m_SubJectQuesNum = value; }

    // The node's loaded children in reply order.
    std::vector<std::shared_ptr<TKhomeModer>>& children() { return m_children; }
    const std::vector<std::shared_ptr<TKhomeModer>>& children() const { return m_children; }
    void setChildren(std::vector<std::shared_ptr<TKhomeModer>> children) { m_children = std::move(children); }
    // The node's expanded flag, kept by the tree's owner.
    bool isSected() const { return m_isSected; }
    void setIsSected(bool value) { m_isSected = value; }

private:
    core::Value m_SubJectPKID;
    core::Value m_SubJectSName;
    core::Value m_SubQuestionCount;
    core::Value m_SubUserQuestionCount;
    core::Value m_SubJectID;
    core::Value m_SubJectName;
    core::Value m_SubJectKeyType;
    std::int64_t m_SubJectQuesNum = 0;
    std::vector<std::shared_ptr<TKhomeModer>> m_children;
    bool m_isSected = false;
};

using TKhomeModerPtr = std::shared_ptr<TKhomeModer>;
