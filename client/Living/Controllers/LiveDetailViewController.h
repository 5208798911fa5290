#pragma once

#include "client/App/BarScreen.h"

#include <string>

// The detail of one live.
class LiveDetailViewController : public BarScreen {
public:
    LiveDetailViewController() : BarScreen("") {}
    std::string className() const override { return "LiveDetailViewController"; }
    const std::string& liveID() const { return m_liveID; }
    void setLiveID(std::string id) { m_liveID = std::move(id); }

private:
    std::string m_liveID;
};
