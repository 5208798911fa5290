#pragma once

#include "client/App/Basics/ReplyText.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "platform/core/ParamText.h"
#include "platform/core/Value.h"
#include "platform/ui/ViewController.h"

#include <string>

// The common frame of the review screens: a white page with the question bank's own bar (title and
// back arrow), the tab bar hidden while shown, and the project id its opener gives.
class ReviewScreen : public ui::ViewController {
public:
    const core::Value& pro() const { return m_pro; }
    void setPro(core::Value pro) { m_pro = std::move(pro); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    virtual void goBack();

    // The signed-in student, as the requests send it.
    static std::string userId();

protected:
    virtual std::string barTitle() const = 0;
    const PracticeBar& bar() const { return m_bar; }

private:
    core::Value m_pro;
    PracticeBar m_bar;
};
