/*
 * Passes a chosen sub-area on to whoever opened the picker. The options set from outside are kept
 * as an array, which the base class reads through options(). A choice arrives in report() and
 * leaves through the delegate as the sub-area's name together with its ClassTypeNewID, the class
 * type that the course detail loads next.
 */
#pragma once

#include "client/Found/Controllers/ClassOptionPicker.h"

#include <string>

class ClassTypeAreaChildTableViewControllerDelegate {
public:
    virtual ~ClassTypeAreaChildTableViewControllerDelegate() = default;
    virtual void didselectAreaChildWithChildName(const std::string& childName, const std::string& newID) = 0;
};

// The sub-area picker of the course detail; each sub-area leads to a class type of its own.
class ClassTypeAreaChildTableViewController : public ClassOptionPicker {
public:
    static constexpr const char* kReuseIdentifier = "classAreaChildCell";

    ClassTypeAreaChildTableViewController()
        : ClassOptionPicker(kReuseIdentifier, "ClassTypeAreaChildName", "ClassTypeAreaChildNow") {}
    std::string className() const override { return "ClassTypeAreaChildTableViewController"; }

    const core::Value& areaChildArray() const { return m_areaChildArray; }
    void setAreaChildArray(core::Value options) { m_areaChildArray = arrayOrEmpty(std::move(options)); }
    std::shared_ptr<ClassTypeAreaChildTableViewControllerDelegate> delegate() const {
        return m_delegate.lock();
    }
    void setDelegate(const std::shared_ptr<ClassTypeAreaChildTableViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }

protected:
    const core::Value& options() const override { return m_areaChildArray; }
    void report(const core::Value& option) override {
        if (auto delegate = m_delegate.lock())
            delegate->didselectAreaChildWithChildName(option["ClassTypeAreaChildName"].text(),
                                                      option["ClassTypeNewID"].text());
    }

private:
    core::Value m_areaChildArray = core::Value::array();
    // Weak because the course detail owns this picker through a shared_ptr; a strong pointer back
    // would keep both alive. If the delegate is gone, report() drops the choice.
    std::weak_ptr<ClassTypeAreaChildTableViewControllerDelegate> m_delegate;
};
