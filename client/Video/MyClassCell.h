#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// A row of the classes a student bought: the name under an arrow, the picture, the progress bar with
// its percentage, the last lesson and the learn button, closed by a grey band. The screen writes the
// texts and the picture; the cell places and styles its parts.
class MyClassCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MyClassCell";

    MyClassCell();
    std::string className() const override { return "MyClassCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> arrowImg;
    std::shared_ptr<ui::Label> titlleLab;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> digitalLab;
    std::shared_ptr<ui::ImageView> line;
    std::shared_ptr<ui::ProgressBar> jinDu;
    std::shared_ptr<ui::Label> contentLab;
    std::shared_ptr<ui::View> footView;
    std::shared_ptr<ui::Button> learnBtn;
};
