#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// A course tile: its picture, and its name in the strip below.
class CollectionViewCell : public ui::CollectionViewCell {
public:
    CollectionViewCell();
    std::string className() const override { return "CollectionViewCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> titleLabel;
};
