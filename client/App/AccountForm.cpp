/*
 * Builds the styled controls shared by the account screens. Each call makes a new control, which
 * the caller places in its view tree; nothing is kept between calls except the two colour
 * constants.
 */
#include "client/App/AccountForm.h"

#include "platform/ui/Screen.h"

const ui::Color AccountForm::kAccent = ui::Color::rgb(41, 204, 216);
const ui::Color AccountForm::kBackground = ui::Color::rgb(246, 246, 246);

std::shared_ptr<ui::TextField>
AccountForm::textField(ui::Rect frame, const std::string& placeholder,
                       const std::shared_ptr<ui::TextFieldDelegate>& delegate) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setBackgroundColor(ui::Color::white());
    field->setPlaceholder(placeholder);
    // An otherwise empty view in the left slot pushes the text in by its 30-point width; it is
    // white to blend with the field.
    auto indent = std::make_shared<ui::View>(ui::Rect(0, 0, 30, 30));
    indent->setBackgroundColor(ui::Color::white());
    field->setLeftView(indent);
    field->setDelegate(delegate);
    return field;
}

std::shared_ptr<ui::Button> AccountForm::accentButton(ui::Rect frame, const std::string& title,
                                                      double fontSize) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(kAccent);
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    // Scaled to the screen: 16 on a 375-point width gives 16 x 375 / 320 = 18.75.
    button->setFont(ui::Font::system(fontSize * ui::Screen::width() / ui::Screen::kDesignWidth));
    button->titleLabel().setAdjustsFontSizeToFitWidth(true);
    button->setCornerRadius(4);
    return button;
}
