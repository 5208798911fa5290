#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

// The pieces the account screens share: white full-width text fields with a 30-point indent and a
// bold placeholder, and the accent-coloured buttons.
struct AccountForm {
    static const ui::Color kAccent;
    static const ui::Color kBackground;

    static std::shared_ptr<ui::TextField> textField(ui::Rect frame, const std::string& placeholder,
                                                    const std::shared_ptr<ui::TextFieldDelegate>& delegate);
    // Accent background, white title in the system font of size fontSize x width / 320, fitted to the
    // width, corner radius 4.
    static std::shared_ptr<ui::Button> accentButton(ui::Rect frame, const std::string& title,
                                                    double fontSize);
};
