#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class Button;
}

// The discovery home, root of the "发现" tab. Created plain. For now it holds only the question-bank
// entry tile, which refuses a signed-out student and otherwise opens the question-bank home.
class FoundViewController : public ui::ViewController {
public:
    static constexpr int kQuestionBankTag = 224;

    std::string className() const override { return "FoundViewController"; }
    void viewDidLoad() override;

    // The entry tiles' action, by the tapped button's tag.
    void custombuttonAction(ui::Button& sender);
};
