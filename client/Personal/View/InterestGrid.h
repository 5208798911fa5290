#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

// The surface both interest screens place their grid on: a table without rows below the bar, whose
// header is the grid (so a grid taller than the screen scrolls), and the grid's grey heading.
struct InterestGrid {
    static std::shared_ptr<ui::TableView> surface(const std::shared_ptr<ui::TableViewDataSource>& source);
    static std::shared_ptr<ui::Label> heading(const std::string& text);
};
