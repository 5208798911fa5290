#pragma once

#include "platform/ui/ViewController.h"

#include <string>

// The book mall home. The opener gives its bar title with setLabName before the view loads; for now
// the screen shows only its bar.
class ShopMallMainViewController : public ui::ViewController {
public:
    std::string className() const override { return "ShopMallMainViewController"; }
    const std::string& labName() const { return m_labName; }
    // Only stores the text; the bar shows it when the view loads.
    void setLabName(std::string name) { m_labName = std::move(name); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::string m_labName;
};
