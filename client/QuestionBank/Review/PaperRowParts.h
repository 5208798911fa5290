#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// The parts the paper row cells are made of.
namespace paperrow {

// A label in the system font of the size, at the given opacity, in the default colour.
std::shared_ptr<ui::Label> label(ui::Rect frame, double fontSize, double alpha);
// A thin grey rule (red, green and blue 0.8).
std::shared_ptr<ui::ImageView> divider(ui::Rect frame);

} // namespace paperrow
