/*
 * Declares a screen that is filled through its setters and then pushed; viewWillAppear lays the
 * values out, and the button leads on through changeTheInfo.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <string>

// One contact field with its current value and the button that opens its change.
class PersonContactDetailViewController : public ui::ViewController {
public:
    PersonContactDetailViewController() = default;
    std::string className() const override { return "PersonContactDetailViewController"; }

    const std::string& detailName() const { return m_detailName; }
    // The name is bar title and caption and also part of the button title that changeTheInfo
    // matches, so it has to be one of the names in that table.
    void setDetailName(std::string name) { m_detailName = std::move(name); }
    const std::string& detailText() const { return m_detailText; }
    void setDetailText(std::string text) { m_detailText = std::move(text); }
    bool isAddress() const { return m_isAddress; }
    void setIsAddress(bool address) { m_isAddress = address; }
    const std::shared_ptr<ui::TextView>& addressText() const { return m_addressText; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void changeTheInfo(ui::Control& sender);
    void leftbutton();

private:
    std::string m_detailName;
    std::string m_detailText;
    bool m_isAddress = false;
    std::shared_ptr<ui::View> m_content;
    // Null unless the address layout was built.
    std::shared_ptr<ui::TextView> m_addressText;
};
