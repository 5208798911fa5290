#pragma once

#include "platform/ui/ImageView.h"

// The arrow at the right end of every row of the personal centre.
struct PersonRowArrow {
    static constexpr const char* kImage = "person_nextArrow_V2.png";

    static std::shared_ptr<ui::ImageView> make();
    // 15 x 15 (scaled by height), 10 points from the right edge, centred in the row.
    static void place(ui::ImageView& arrow, const ui::Rect& row);
};
