#pragma once

#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"

#include <cstdint>
#include <string>

// A button that carries the identity of the row or item it belongs to, so one action handler serves
// every row: it only stores what its creator sets and hands it back to the handler.
class DownloadBtn : public ui::Button {
public:
    using ui::Button::Button;
    std::string className() const override { return "DownloadBtn"; }

    const ui::IndexPath& indexPath() const { return m_indexPath; }
    void setIndexPath(ui::IndexPath indexPath) { m_indexPath = indexPath; }
    std::int64_t index() const { return m_index; }
    void setIndex(std::int64_t index) { m_index = index; }
    const core::Value& itemID() const { return m_itemID; }
    void setItemID(core::Value itemID) { m_itemID = std::move(itemID); }
    const core::Value& labName() const { return m_labName; }
    void setLabName(core::Value labName) { m_labName = std::move(labName); }
    const core::Value& btnLevel() const { return m_btnLevel; }
    void setBtnLevel(core::Value btnLevel) { m_btnLevel = std::move(btnLevel); }
    std::int32_t page() const { return m_page; }
    void setPage(std::int32_t page) { m_page = page; }

private:
    ui::IndexPath m_indexPath;
    std::int64_t m_index = 0;
    core::Value m_itemID;
    core::Value m_labName;
    core::Value m_btnLevel;
    std::int32_t m_page = 0;
};
