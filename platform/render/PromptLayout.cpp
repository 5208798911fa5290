/*
 * Works out the rectangles, fonts and separator lines of a prompt without drawing anything. The
 * prompt's dynamic type chooses the layout: an alert is stacked from the top in box coordinates
 * and then moved to the centre, while a sheet is built upwards from the bottom edge directly in
 * screen coordinates. Both store the prompt's own button index with each frame, so reordering
 * buttons for display does not change what a hit test reports.
 */
#include "platform/render/PromptLayout.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace render {

namespace {

constexpr double kAlertWidth = 270;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetMargin = 8;
constexpr double kSheetButtonHeight = 57;

PromptLayout alertLayout(const ui::AlertView& alert, ui::Size screen) {
    PromptLayout layout;
    layout.title = alert.title();
    layout.message = alert.message();
    layout.titleFont = ui::Font::boldSystem(17);
    layout.messageFont = ui::Font::system(13);
    // This leaves 16 points of margin on either side; the texts are measured at the same width
    // their frames get, so the heights allow for wrapped lines.
    const double textWidth = kAlertWidth - 32;
    double y = 20;
    if (!layout.title.empty()) {
        double h = ui::textSize(layout.title, layout.titleFont, textWidth).height;
        layout.titleFrame = {16, y, textWidth, h};
        y += h + 4;
    }
    if (!layout.message.empty()) {
        double h = ui::textSize(layout.message, layout.messageFont, textWidth).height;
        layout.messageFrame = {16, y, textWidth, h};
        y += h;
    }
    y += 20;
    const std::vector<std::string> titles = alert.buttonTitles();
    // A negative index means no cancel button; any other must be a valid position in titles, since
    // it is used to index them below.
    const int cancel = alert.cancelButtonIndex();
    // Two buttons sit side by side, the cancel button on the left; more are stacked with the cancel
    // button at the bottom.
    std::vector<int> order;
    // With three titles and cancel 0 the order becomes 1, 2, 0; with two titles and cancel 1 it
    // becomes 1, 0.
    for (int i = 0; i < static_cast<int>(titles.size()); ++i)
        if (i != cancel) order.push_back(i);
    if (cancel >= 0) {
        if (titles.size() == 2)
            order.insert(order.begin(), cancel);
        else
            order.push_back(cancel);
    }
    // y stays at the top of the button area while height grows to the bottom of the box, which the
    // centring needs.
    double height = y;
    if (titles.size() == 2) {
        for (int slot = 0; slot < 2; ++slot) {
            int i = order[static_cast<std::size_t>(slot)];
            layout.buttons.push_back({i,
                                      titles[static_cast<std::size_t>(i)],
                                      {slot * kAlertWidth / 2, y, kAlertWidth / 2, kAlertButtonHeight},
                                      i == cancel,
                                      false});
        }
        layout.separators.push_back({{0, y}, {kAlertWidth, y}});
        layout.separators.push_back({{kAlertWidth / 2, y}, {kAlertWidth / 2, y + kAlertButtonHeight}});
        height += kAlertButtonHeight;
    } else {
        for (int i : order) {
            layout.separators.push_back({{0, height}, {kAlertWidth, height}});
            layout.buttons.push_back({i,
                                      titles[static_cast<std::size_t>(i)],
                                      {0, height, kAlertWidth, kAlertButtonHeight},
                                      i == cancel,
                                      false});
            height += kAlertButtonHeight;
        }
    }
    // Everything above was laid out in the box; move it to the middle of the screen.
    double left = (screen.width - kAlertWidth) / 2;
    // A box taller than the screen starts at the top edge instead of above it. On 320 by 480, a
    // box 164 high gets left 25 and top 158.
    double top = std::max(0.0, (screen.height - height) / 2);
    layout.panel = {left, top, kAlertWidth, height};
    // A missing title or message keeps its empty frame, which the renderer tests to skip that
    // text.
    auto shift = [&](ui::Rect r) { return r.isEmpty() ? r : r.offsetBy(left, top); };
    layout.titleFrame = shift(layout.titleFrame);
    layout.messageFrame = shift(layout.messageFrame);
    for (auto& b : layout.buttons)
        b.frame = b.frame.offsetBy(left, top);
    for (auto& s : layout.separators) {
        s.first = s.first + ui::Point{left, top};
        s.second = s.second + ui::Point{left, top};
    }
    return layout;
}

PromptLayout sheetLayout(const ui::ActionSheet& sheet, ui::Size screen) {
    PromptLayout layout;
    layout.sheet = true;
    layout.title = sheet.title();
    layout.titleFont = ui::Font::system(13);
    const double width = screen.width - 2 * kSheetMargin;
    const std::vector<std::string> titles = sheet.buttonTitles();
    const int cancel = sheet.cancelButtonIndex();
    const int destructive = sheet.destructiveButtonIndex();

    // On 320 by 480 with a cancel button, no title and two choices, bottom goes from 472 to 407
    // and the group spans 293 to 407, with choices at 293 and 350.
    double bottom = screen.height - kSheetMargin;
    if (cancel >= 0) {
        layout.cancelPanel = {kSheetMargin, bottom - kSheetButtonHeight, width, kSheetButtonHeight};
        bottom = layout.cancelPanel.y() - kSheetMargin;
    }
    int choices = static_cast<int>(titles.size()) - (cancel >= 0 ? 1 : 0);
    // Stays 0 without a title; otherwise it includes 28 points of padding, 14 above the text and
    // 14 below.
    double titleHeight = 0;
    if (!layout.title.empty())
        titleHeight = ui::textSize(layout.title, layout.titleFont, width - 32).height + 28;
    double groupHeight = titleHeight + choices * kSheetButtonHeight;
    double top = bottom - groupHeight;
    layout.panel = {kSheetMargin, top, width, groupHeight};
    if (titleHeight > 0) layout.titleFrame = {kSheetMargin + 16, top + 14, width - 32, titleHeight - 28};
    double y = top + titleHeight;
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
        if (i == cancel) continue;
        // The first row gets a line only when a title stands above it.
        if (y > top) layout.separators.push_back({{kSheetMargin, y}, {kSheetMargin + width, y}});
        layout.buttons.push_back({i,
                                  titles[static_cast<std::size_t>(i)],
                                  {kSheetMargin, y, width, kSheetButtonHeight},
                                  false,
                                  i == destructive});
        y += kSheetButtonHeight;
    }
    if (cancel >= 0)
        layout.buttons.push_back(
            {cancel, titles[static_cast<std::size_t>(cancel)], layout.cancelPanel, true, false});
    return layout;
}

} // namespace

PromptLayout PromptLayout::forPrompt(const ui::Prompt& prompt, ui::Size screen) {
    if (const auto* sheet = dynamic_cast<const ui::ActionSheet*>(&prompt)) return sheetLayout(*sheet, screen);
    if (const auto* alert = dynamic_cast<const ui::AlertView*>(&prompt)) return alertLayout(*alert, screen);
    // Any other prompt reads as an alert with its buttons stacked.
    ui::AlertView stand(prompt.title(), prompt.message(), nullptr, {}, prompt.buttonTitles());
    return alertLayout(stand, screen);
}

int PromptLayout::buttonAt(ui::Point point) const {
    // The result is the stored index, not the place in the list: in an alert ordered 1, 2, 0, the
    // lowest button gives 0.
    for (const auto& b : buttons)
        if (b.frame.contains(point)) return b.index;
    return -1;
}

} // namespace render
