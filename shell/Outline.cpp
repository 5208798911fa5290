/*
 * Turns the state of the user interface into plain text, either as a short outline of what a
 * person can read or touch or as an indented listing of the whole view hierarchy. The outline
 * gathers the window's visible views once, asks for one line per view and leaves out views that
 * give an empty one, then adds prompts and the progress indicator from their shared objects. The
 * listing walks the subviews recursively instead. Both pass the application's text through the
 * same escaping, and nothing here keeps state between calls.
 */
#include "shell/Outline.h"

#include "platform/core/TextUtil.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "shell/Shell.h"

#include <algorithm>
#include <sstream>

namespace shell {

namespace {

// What the application shows may hold anything typed or sent to it: control bytes and escape
// sequences are written as \xNN, so that a field cannot move the terminal's cursor or change its colours.
std::string shown(const std::string& text) {
    // The second argument limits the length, as the 400 in Shell::fail does; npos keeps a long
    // text whole.
    return printable(text, std::string::npos);
}

std::string inQuotes(const std::string& text) {
    return "\"" + shown(text) + "\"";
}

std::string inBrackets(const std::string& name) {
    return "[" + shown(name) + "]";
}

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Origin first, then size: a frame at 0,20 that is 320 wide and 44 high reads "(0,20 320x44)".
std::string frameText(const ui::Rect& frame) {
    return "(" + number(frame.origin.x) + "," + number(frame.origin.y) + " " + number(frame.size.width) +
           "x" + number(frame.size.height) + ")";
}

// Tag 0 counts as no tag. The leading space belongs to the result, so callers append it without
// checking whether it is empty.
std::string tagText(const ui::View& view) {
    return view.tag() != 0 ? " #" + std::to_string(view.tag()) : "";
}

// The names of the visible pictures inside a view, "[a] [b]", in reading order.
std::string pictureNamesInside(const ui::View& view, const std::vector<ui::ViewPtr>& visible) {
    std::string names;
    for (const auto& inside : visible) {
        auto picture = dynamic_cast<const ui::ImageView*>(inside.get());
        // The list covers the whole window, so each picture must also prove to be a descendant of
        // this view.
        if (picture && picture->image() && !picture->image()->name().empty() && inside->isDescendantOf(view))
            names += (names.empty() ? "" : " ") + inBrackets(picture->image()->name());
    }
    return names;
}

// The picture a bare button is laid on, as a drawn button with a bare control over the drawing: the
// smallest named picture that holds the whole button. `press` reaches the button by that name.
std::string pictureUnder(const ui::View& button, const std::vector<ui::ViewPtr>& visible) {
    // The button and the picture may have different superviews, so both frames are taken in window
    // coordinates before they are compared.
    const ui::Rect area = button.frameInWindow();
    std::string name;
    double smallest = 0;
    for (const auto& view : visible) {
        auto picture = dynamic_cast<const ui::ImageView*>(view.get());
        if (!picture || !picture->image() || picture->image()->name().empty()) continue;
        const ui::Rect frame = view->frameInWindow();
        // The intersection equals the button's area only if the picture covers all of it. A button
        // at 10,10 sized 100x40 passes on a picture at 0,0 sized 320x60; on one only 45 high the
        // intersection is cut to 35 high and the picture is skipped.
        if (frame.intersection(area) != area) continue;
        const double size = frame.width() * frame.height();
        // An empty name means no candidate yet, since unnamed pictures were skipped above. The
        // strict comparison keeps the earlier of two pictures of equal size.
        if (name.empty() || size < smallest) {
            name = picture->image()->name();
            smallest = size;
        }
    }
    return name;
}

// One line of the outline for a view, or nothing for views a person does not read or touch.
std::string outlineLine(const ui::View& view, const std::vector<ui::ViewPtr>& visible) {
    // The kinds are tried in order and the first match returns, so a view gives at most one line.
    if (auto tab = dynamic_cast<const ui::TabBarButton*>(&view)) {
        bool selected = false;
        if (auto bar = std::dynamic_pointer_cast<ui::TabBar>(view.superview())) {
            const auto& buttons = bar->buttons();
            auto index =
                std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.get() == tab; });
            // A tab that is missing from the bar's buttons, or whose superview is no TabBar, is
            // reported as not selected.
            selected = index != buttons.end() && index - buttons.begin() == bar->selectedIndex();
        }
        return "tab " + inQuotes(tab->title()) + (selected ? " (selected)" : "");
    }
    if (auto button = dynamic_cast<const ui::Button*>(&view)) {
        // A title that is empty after trimming falls through to the next source of a name: the
        // image, the background image, pictures inside, then a picture underneath.
        std::string title = core::trimShown(button->currentTitle());
        if (!title.empty()) return "button " + inQuotes(title) + tagText(view);
        if (auto image = button->currentImage(); image && !image->name().empty())
            return "button " + inBrackets(image->name()) + tagText(view);
        if (auto image = button->currentBackgroundImage(); image && !image->name().empty())
            return "button " + inBrackets(image->name()) + tagText(view);
        // A picture laid inside the button names it, as press takes it.
        if (auto names = pictureNamesInside(view, visible); !names.empty())
            return "button " + names + tagText(view);
        if (auto under = pictureUnder(view, visible); !under.empty())
            return "button on " + inBrackets(under) + tagText(view) + " " + frameText(view.frameInWindow());
        // With no name to show, the frame is what identifies the button.
        return "button" + tagText(view) + " " + frameText(view.frameInWindow());
    }
    // A secure field shows one asterisk per byte, not per character: a character of three UTF-8
    // bytes gives three. The text itself never enters the line.
    if (auto input = dynamic_cast<const ui::TextInput*>(&view)) {
        std::string line =
            "field " +
            inQuotes(input->isSecureTextEntry() ? std::string(input->text().size(), '*') : input->text());
        if (auto field = dynamic_cast<const ui::TextField*>(&view);
            field && input->text().empty() && !field->placeholder().empty())
            line += " placeholder " + inQuotes(field->placeholder());
        if (input->isFirstResponder()) line += " (editing)";
        return line + tagText(view);
    }
    std::string text = core::trimShown(view.visibleText());
    if (!text.empty()) return "text " + inQuotes(text);
    return {};
}

// Writes a view before its subviews, two spaces deeper per level. Hidden views are listed and
// marked, and the frame is the view's own frame(), not the window frame the outline uses.
void treeLines(const ui::View& view, int depth, std::ostringstream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << view.className() << " "
        << frameText(view.frame());
    if (view.tag() != 0) out << " #" << view.tag();
    if (view.isHidden()) out << " hidden";
    if (view.alpha() < 1) out << " alpha=" << number(view.alpha());
    if (auto imageView = dynamic_cast<const ui::ImageView*>(&view);
        imageView && imageView->image() && !imageView->image()->name().empty())
        out << " " << inBrackets(imageView->image()->name());
    if (auto text = view.visibleText(); !text.empty()) out << " " << inQuotes(text);
    if (auto controller = view.viewController()) out << " <" << controller->className() << ">";
    out << "\n";
    for (const auto& child : view.subviews())
        treeLines(*child, depth + 1, out);
}

} // namespace

std::string screenOutline(const std::shared_ptr<ui::Window>& window) {
    std::ostringstream out;
    auto top = window ? window->visibleViewController() : nullptr;
    out << (top ? top->className() : std::string("(no screen)")) << "\n";
    if (window && top) {
        // Gathered once for all lines, because naming a button may search every visible view and
        // not just the button.
        const auto visible = ui::query::visibleViews(window);
        for (const auto& view : visible) {
            std::string line = outlineLine(*view, visible);
            if (!line.empty()) out << "  " << line << "\n";
        }
    }
    // Prompts and the indicator do not come from the window, so they are listed even under "(no
    // screen)".
    for (const auto& prompt : ui::AlertCenter::shared().prompts()) {
        // Any prompt whose class is not AlertView is written as a sheet.
        out << (prompt->className() == "AlertView" ? "alert " : "sheet ") << inQuotes(prompt->title());
        if (!prompt->message().empty()) out << " " << inQuotes(prompt->message());
        for (const auto& title : prompt->buttonTitles())
            out << " " << inBrackets(title);
        out << "\n";
    }
    auto& hud = ui::ProgressHud::shared();
    if (hud.isVisible()) out << "indicator " << inQuotes(hud.status()) << "\n";
    return out.str();
}

std::string viewTree(const std::shared_ptr<ui::Window>& window) {
    if (!window) return "(no window)\n";
    std::ostringstream out;
    treeLines(*window, 0, out);
    return out.str();
}

// Uses the window frame, so positions compare directly with those in the outline; text that is
// blank after trimming is left out.
std::string viewDescription(const ui::View& view) {
    std::string description = view.className() + tagText(view) + " " + frameText(view.frameInWindow());
    if (const std::string text = core::trimShown(view.visibleText()); !text.empty())
        description += " " + inQuotes(text);
    return description;
}

} // namespace shell
