/*
 * Holds one category's reply values unconverted, together with the child rows built from it. The
 * constructor and make both go through initWithDictionary, which replaces the child list instead
 * of adding to it, so an object can be filled again.
 */
#pragma once

#include "client/QuestionBank/Practice/AllpeojectRow.h"
#include "platform/core/Value.h"

#include <memory>
#include <vector>

// One category of the project chooser with its projects (CT_Child), in reply order.
class AllPeoject {
public:
    AllPeoject() = default;
    explicit AllPeoject(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<AllPeoject> make(const core::Value& row) {
        return std::make_shared<AllPeoject>(row);
    }

    void initWithDictionary(const core::Value& row);

    const core::Value& CT_ID() const { return m_CT_ID; }
    const core::Value& CT_Name() const { return m_CT_Name; }
    const core::Value& CT_PID() const { return m_CT_PID; }
    const core::Value& CT_Order() const { return m_CT_Order; }
    const core::Value& CT_UserStatus() const { return m_CT_UserStatus; }
    const std::vector<std::shared_ptr<AllpeojectRow>>& CT_Child() const { return m_CT_Child; }

private:
    core::Value m_CT_ID;
    core::Value m_CT_Name;
    core::Value m_CT_PID;
    core::Value m_CT_Order;
    core::Value m_CT_UserStatus;
    // Shared and mutable: a value set on a child shows for everyone holding that pointer.
    std::vector<std::shared_ptr<AllpeojectRow>> m_CT_Child;
};
