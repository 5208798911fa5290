#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <array>

// The three newest books side by side (left, centre, right), each a button holding its cover, title,
// sale price and struck list price. The screen fills the places and attaches its own tap actions.
class ShopNewBookViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";
    static constexpr int kPlaces = 3;

    struct Place {
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::ImageView> img;
        std::shared_ptr<ui::Label> name;
        std::shared_ptr<ui::Label> money;
        std::shared_ptr<ui::Label> listPrice;
        std::shared_ptr<ui::Label> strike;
    };

    ShopNewBookViewCell();
    std::string className() const override { return "ShopNewBookViewCell"; }

    // Place 0 is the left one, 1 the centre, 2 the right.
    const Place& place(int k) const { return m_places[static_cast<std::size_t>(k)]; }
    const std::shared_ptr<ui::Button>& leftButton() const { return place(0).button; }
    const std::shared_ptr<ui::Button>& centButton() const { return place(1).button; }
    const std::shared_ptr<ui::Button>& rightButton() const { return place(2).button; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::View> m_postView;
    std::array<Place, kPlaces> m_places;
};
