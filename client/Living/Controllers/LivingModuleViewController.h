#pragma once

#include "client/App/BarScreen.h"

#include <string>

// The lives of one product line.
class LivingModuleViewController : public BarScreen {
public:
    LivingModuleViewController() : BarScreen("") {}
    std::string className() const override { return "LivingModuleViewController"; }
    const std::string& proID() const { return m_proID; }
    void setProID(std::string id) { m_proID = std::move(id); }
    const std::string& proName() const { return m_proName; }
    void setProName(std::string name) { m_proName = std::move(name); }

private:
    std::string m_proID;
    std::string m_proName;
};
