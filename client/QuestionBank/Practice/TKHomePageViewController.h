#pragma once

#include "platform/ui/ViewController.h"

// The question-bank home. For now a plain white page; it works from the signed-in student and the
// stored project by itself, so openers set nothing.
class TKHomePageViewController : public ui::ViewController {
public:
    std::string className() const override { return "TKHomePageViewController"; }
    void viewDidLoad() override;
};
