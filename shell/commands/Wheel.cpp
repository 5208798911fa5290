// The wheels of pickers: turning the one that is open, as a finger does.
#include "platform/core/CivilDate.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "shell/CommandTable.h"
#include "shell/Shell.h"

namespace shell {

namespace {

// The topmost visible wheel below view: a date picker counts as one wheel, its inner list not.
void findWheel(const ui::ViewPtr& view, ui::ViewPtr& found) {
    // Returning here leaves out the whole subtree, so a wheel inside a hidden container is not
    // found even if the wheel itself is not marked hidden.
    if (view->isHidden()) return;
    const bool isDate = dynamic_cast<ui::DatePicker*>(view.get()) != nullptr;
    // A later match replaces an earlier one. Parents come before children and siblings go in
    // subview order, so the last match is the one in front.
    if ((isDate || dynamic_cast<ui::PickerView*>(view.get())) && ui::query::isVisibleOnScreen(*view))
        found = view;
    if (isDate) return;
    for (const auto& child : view->subviews())
        findWheel(child, found);
}

bool wheel(Shell& shell, const Arguments& arguments) {
    ui::ViewPtr found;
    if (auto window = ui::Application::shared().keyWindow()) findWheel(window, found);
    if (auto date = std::dynamic_pointer_cast<ui::DatePicker>(found)) {
        if (arguments.number) return shell.fail("the open wheel is a date wheel: wheel yyyy-MM-dd");
        // The dereference needs a name that parses as a day, which rests on the parse rule
        // registered in kWheel; a row number has been turned away just above.
        date->turnTo(*core::CivilDate::parse(arguments.name));
        return true;
    }
    auto list = std::dynamic_pointer_cast<ui::PickerView>(found);
    if (!list) return shell.notFound("no wheel is open");
    if (!arguments.number) return shell.fail("the open wheel is a list: wheel ROW");
    const int rows = list->numberOfRowsInComponent(0);
    // Rows count from 0: with 5 rows, 4 is the last one taken and 5 is refused, and an empty list
    // refuses 0 too.
    if (*arguments.number >= rows)
        return shell.fail("the open wheel has " + std::to_string(rows) + " rows (from 0)");
    list->turnTo(*arguments.number, 0);
    return true;
}

const CommandRegistration kWheel{{
    .name = "wheel",
    .usage = "wheel ROW | yyyy-MM-dd",
    .help = "turn the open wheel to its row ROW (counted from 0), or the open date wheel to a day",
    .parse = arguments::rowOrDate("wheel needs a row (0, 1, …) or a day yyyy-MM-dd"),
    .run = wheel,
}};

} // namespace

} // namespace shell
