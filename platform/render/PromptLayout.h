#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Prompt.h"

#include <string>
#include <vector>

namespace render {

// Where an alert or an action sheet puts its parts on a screen of a given size, in screen points.
// The renderer draws from it and the window answers clicks with it, so a click lands on the button
// that is drawn there.
struct PromptLayout {
    struct Button {
        int index = 0;
        std::string title;
        ui::Rect frame;
        bool bold = false;
        bool destructive = false;
    };

    bool sheet = false;
    // The alert's box; for a sheet, the group of its title and choices.
    ui::Rect panel;
    // A sheet's separate cancel group (empty without a cancel button, and for alerts).
    ui::Rect cancelPanel;
    std::string title;
    ui::Rect titleFrame;
    ui::Font titleFont;
    std::string message;
    ui::Rect messageFrame;
    ui::Font messageFont;
    // In drawing order, each with the index its delegate receives.
    std::vector<Button> buttons;
    // Between neighbouring choices.
    std::vector<std::pair<ui::Point, ui::Point>> separators;

    static PromptLayout forPrompt(const ui::Prompt& prompt, ui::Size screen);
    // The index of the button under the point, -1 when none.
    int buttonAt(ui::Point point) const;
};

} // namespace render
