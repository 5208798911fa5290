/*
 * Passes a chosen class type on to whoever opened the picker, in one of two ways. The base class
 * reads the stored array through options() and hands the choice to report(), which either names a
 * class type id outright or tells the delegate that an area has to be chosen first.
 */
#pragma once

#include "client/Found/Controllers/ClassOptionPicker.h"

#include <string>

class ClassTypeTableViewControllerDelegate {
public:
    virtual ~ClassTypeTableViewControllerDelegate() = default;
    virtual void didSelectClassTypeWithTypeID(const std::string& typeID, const std::string& typeName) = 0;
    // The face-to-face class type, whose id depends on the area and sub-area.
    virtual void didSelectClassTypeWithArea() = 0;
};

// The class-type picker of the course detail.
class ClassTypeTableViewController : public ClassOptionPicker {
public:
    static constexpr const char* kReuseIdentifier = "ClassTypeCell";

    ClassTypeTableViewController()
        : ClassOptionPicker(kReuseIdentifier, "ClassTypeTypeName", "ClassTypeTypeNow") {}
    std::string className() const override { return "ClassTypeTableViewController"; }

    const core::Value& classTypeArray() const { return m_classTypeArray; }
    void setClassTypeArray(core::Value options) { m_classTypeArray = arrayOrEmpty(std::move(options)); }
    std::shared_ptr<ClassTypeTableViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ClassTypeTableViewControllerDelegate>& delegate) {
        m_delegate = delegate;
    }

protected:
    const core::Value& options() const override { return m_classTypeArray; }
    void report(const core::Value& option) override;

private:
    core::Value m_classTypeArray = core::Value::array();
    // Weak because the course detail owns the picker through a shared_ptr, and a strong pointer
    // back would close a cycle.
    std::weak_ptr<ClassTypeTableViewControllerDelegate> m_delegate;
};
