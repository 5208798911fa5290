#pragma once

#include "platform/core/Value.h"

#include <memory>
#include <string>

// One feature switch of the mine tab, from one row of the switch reply.
class FenLeiModel {
public:
    FenLeiModel() = default;
    explicit FenLeiModel(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<FenLeiModel> make(const core::Value& row) {
        return std::make_shared<FenLeiModel>(row);
    }

    void initWithDictionary(const core::Value& row);

    // The feature's name as the server calls it.
    const std::string& ButtonName() const { return m_buttonName; }
    void setButtonName(std::string name) { m_buttonName = std::move(name); }
    // "1" on, "0" hidden, anything else shown but inert.
    const std::string& ButtonStatus() const { return m_buttonStatus; }
    void setButtonStatus(std::string status) { m_buttonStatus = std::move(status); }

private:
    std::string m_buttonName;
    std::string m_buttonStatus;
};
