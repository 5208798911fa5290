/*
 * Passes a chosen teaching area on to whoever opened the picker. The base class reads the stored
 * array through options(), and a choice handed to report() goes to the weakly held delegate, or
 * nowhere once that is gone.
 */
#pragma once

#include "client/Found/Controllers/ClassOptionPicker.h"

#include <string>

class ClassTypeAreaTbaleViewControllerDelegate {
public:
    virtual ~ClassTypeAreaTbaleViewControllerDelegate() = default;
    virtual void didSelectClassAreaWtihAreaName(const std::string& areaName) = 0;
};

// The teaching-area picker of the course detail.
class ClassTypeAreaTableViewController : public ClassOptionPicker {
public:
    static constexpr const char* kReuseIdentifier = "classAreaCell";

    ClassTypeAreaTableViewController()
        : ClassOptionPicker(kReuseIdentifier, "ClassTypeAreaName", "ClassTypeAreaNow") {}
    std::string className() const override { return "ClassTypeAreaTableViewController"; }

    const core::Value& areaArray() const { return m_areaArray; }
    void setAreaArray(core::Value options) { m_areaArray = arrayOrEmpty(std::move(options)); }
    std::shared_ptr<ClassTypeAreaTbaleViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ClassTypeAreaTbaleViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }

protected:
    const core::Value& options() const override { return m_areaArray; }
    // Reports the name alone, since an area does not settle the class type: the course detail uses
    // it to ask for the sub-areas, whose entries carry the new id.
    void report(const core::Value& option) override {
        if (auto delegate = m_delegate.lock())
            delegate->didSelectClassAreaWtihAreaName(option["ClassTypeAreaName"].text());
    }

private:
    core::Value m_areaArray = core::Value::array();
    std::weak_ptr<ClassTypeAreaTbaleViewControllerDelegate> m_delegate;
};
