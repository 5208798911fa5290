#pragma once

#include "platform/core/Value.h"

#include <memory>

// One project the student follows, from one row of the followed-projects reply.
// Every property holds the reply value as it comes; a missing key leaves it missing.
class UserPeoject {
public:
    UserPeoject() = default;
    explicit UserPeoject(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<UserPeoject> make(const core::Value& row) {
        return std::make_shared<UserPeoject>(row);
    }

    void initWithDictionary(const core::Value& row);

    const core::Value& CT_ID() const { return m_CT_ID; }
    void setCT_ID(core::Value value) { m_CT_ID = std::move(value); }
    const core::Value& CT_Name() const { return m_CT_Name; }
    void setCT_Name(core::Value value) { m_CT_Name = std::move(value); }
    const core::Value& CT_PID() const { return m_CT_PID; }
    void setCT_PID(core::Value value) { m_CT_PID = std::move(value); }
    const core::Value& CT_PName() const { return m_CT_PName; }
    void setCT_PName(core::Value value) { m_CT_PName = std::move(value); }

private:
    core::Value m_CT_ID;
    core::Value m_CT_Name;
    core::Value m_CT_PID;
    core::Value m_CT_PName;
};
