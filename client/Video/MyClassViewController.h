#pragma once

#include "client/App/BarScreen.h"

#include <string>

// The classes the student bought. In its least form: the titled screen that knows whose classes to
// list.
class MyClassViewController : public BarScreen {
public:
    MyClassViewController() : BarScreen("我的课程") {}
    std::string className() const override { return "MyClassViewController"; }

    // The student id whose classes are listed.
    const std::string& userId() const { return m_userId; }
    void setUserId(std::string userId) { m_userId = std::move(userId); }

private:
    std::string m_userId;
};
