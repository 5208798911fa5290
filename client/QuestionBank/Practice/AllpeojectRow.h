#pragma once

#include "platform/core/Value.h"

#include <memory>

// One project of a group of the project chooser; CT_UserStatus "1" means followed.
// Every property holds the reply value as it comes; a missing key leaves it missing.
class AllpeojectRow {
public:
    AllpeojectRow() = default;
    explicit AllpeojectRow(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<AllpeojectRow> make(const core::Value& row) {
        return std::make_shared<AllpeojectRow>(row);
    }

    void initWithDictionary(const core::Value& row);

    const core::Value& CT_ID() const { return m_CT_ID; }
    void setCT_ID(core::Value value) { m_CT_ID = std::move(value); }
    const core::Value& CT_Name() const { return m_CT_Name; }
    void setCT_Name(core::Value value) { m_CT_Name = std::move(value); }
    const core::Value& CT_PID() const { return m_CT_PID; }
    void setCT_PID(core::Value value) { m_CT_PID = std::move(value); }
    const core::Value& CT_Order() const { return m_CT_Order; }
    void setCT_Order(core::Value value) { m_CT_Order = std::move(value); }
    const core::Value& CT_UserStatus() const { return m_CT_UserStatus; }
    void setCT_UserStatus(core::Value value) { m_CT_UserStatus = std::move(value); }

private:
    core::Value m_CT_ID;
    core::Value m_CT_Name;
    core::Value m_CT_PID;
    core::Value m_CT_Order;
    core::Value m_CT_UserStatus;
};
