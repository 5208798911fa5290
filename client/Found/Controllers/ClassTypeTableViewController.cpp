/*
 * Sorts a chosen class type by its id: an empty string means the area decides, while any other
 * value is passed on as text.
 */
#include "client/Found/Controllers/ClassTypeTableViewController.h"

void ClassTypeTableViewController::report(const core::Value& option) {
    auto delegate = m_delegate.lock();
    if (!delegate) return;
    const core::Value& newID = option["ClassTypeNewID"];
    if (newID.isString() && newID.string().empty())
        delegate->didSelectClassTypeWithArea();
    else
        delegate->didSelectClassTypeWithTypeID(newID.text(), option["ClassTypeTypeName"].text());
}
