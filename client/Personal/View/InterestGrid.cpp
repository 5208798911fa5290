/*
 * Builds the two pieces an interest screen starts from, a scrolling table and a heading label.
 * Neither is kept here, and the caller attaches them and adds the grid.
 */
#include "client/Personal/View/InterestGrid.h"

#include "platform/ui/Screen.h"

std::shared_ptr<ui::TableView> InterestGrid::surface(const std::shared_ptr<ui::TableViewDataSource>& source) {
    // The top offset is also taken off the height, so the table ends at the bottom edge of the
    // screen.
    const double top = ui::scaleHeight(64);
    auto table = std::make_shared<ui::TableView>(
        ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top), ui::TableViewStyle::Plain);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    table->setDataSource(source);
    return table;
}

std::shared_ptr<ui::Label> InterestGrid::heading(const std::string& text) {
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 3, ui::Screen::width() - 20, 30));
    label->setText(text);
    label->setFont(ui::Font::system(15));
    label->setTextColor(ui::Color::rgb(195, 195, 195));
    return label;
}
