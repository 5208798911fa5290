// Touching the screen: tap, press, drag, pull, back, alert and link.
#include "platform/core/TextUtil.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/WebLinks.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "shell/CommandTable.h"
#include "shell/Outline.h"
#include "shell/Shell.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace shell {

namespace {

constexpr const char* kAlertIsUp = "an alert is over the screen; answer it with alert";

std::string imageName(const ui::ImagePtr& image) {
    return image ? image->name() : std::string();
}

bool isBackArrow(const ui::Button& button) {
    for (const auto& image : {button.currentImage(), button.currentBackgroundImage()}) {
        std::string name = core::asciiLowered(imageName(image));
        // A screen that closes by a cross (the cart's "叉") has that for its back arrow.
        if (name.find("back") != std::string::npos || name.find("arrow") != std::string::npos ||
            name.find("fanhui") != std::string::npos || name.find("叉") != std::string::npos)
            return true;
    }
    return false;
}

// Whether the view holds a back arrow in the top bar that is not shown.
bool hasHiddenBackArrow(const ui::ViewPtr& root) {
    if (!root) return false;
    for (const auto& view : root->subviews()) {
        auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (button && isBackArrow(*button) && view->frameInWindow().origin.y < 64 &&
            !ui::query::isVisibleOnScreen(*view))
            return true;
        if (hasHiddenBackArrow(view)) return true;
    }
    return false;
}

// A text without its blanks (spaces, tabs, line breaks, full-width spaces): a title spaced out for
// looks ("完  成") is matched by the word a person reads in it.
std::string withoutBlanks(std::string_view text) {
    constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, kFullWidthSpace.size()) == kFullWidthSpace) {
            at += kFullWidthSpace.size();
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(text[at]))) out += text[at];
        ++at;
    }
    return out;
}

// How a text is looked for: exactly (trimmed), or, when nothing is called that, with the blanks of
// both left out.
enum class Match { Exact, WithoutBlanks };

bool textMatches(const std::string& shown, const std::string& wanted, Match match) {
    if (match == Match::Exact) return core::trimShown(shown) == wanted;
    const std::string key = withoutBlanks(wanted);
    return !key.empty() && withoutBlanks(shown) == key;
}

// A view is called `name` when its title or text (trimmed) is exactly that, or the name its image was
// given is: a button's image or background image, an image view's image.
bool isCalled(const ui::View& view, const std::string& name, Match match) {
    if (textMatches(view.visibleText(), name, match)) return true;
    if (match != Match::Exact) return false;
    if (auto button = dynamic_cast<const ui::Button*>(&view))
        return imageName(button->currentImage()) == name ||
               imageName(button->currentBackgroundImage()) == name;
    if (auto image = dynamic_cast<const ui::ImageView*>(&view)) return imageName(image->image()) == name;
    return false;
}

// What a tap on the view reaches: the view, or its nearest ancestor that takes taps.
ui::ViewPtr tapReceiver(const ui::ViewPtr& view) {
    for (auto v = view; v; v = v->superview())
        if (v->isTappable()) return v;
    return nullptr;
}

// Whether `front` is drawn over `behind`: it lies in a later branch of the nearest view that holds
// both. Neither is over the other when one holds the other.
bool isInFront(const ui::ViewPtr& front, const ui::ViewPtr& behind) {
    auto chain = [](ui::ViewPtr view) {
        std::vector<ui::ViewPtr> views;
        for (; view; view = view->superview())
            views.push_back(view);
        std::reverse(views.begin(), views.end());
        return views;
    };
    const auto over = chain(front);
    const auto under = chain(behind);
    std::size_t shared = 0;
    while (shared < over.size() && shared < under.size() && over[shared] == under[shared])
        ++shared;
    if (shared == 0 || shared == over.size() || shared == under.size()) return false;
    const auto& branches = over[shared - 1]->subviews();
    return std::find(branches.begin(), branches.end(), over[shared]) >
           std::find(branches.begin(), branches.end(), under[shared]);
}

// What covers the view where a finger would touch it: what a finger at its middle, and at points
// towards its corners, meets instead, drawn over it, with no way on to the control that takes the
// view's taps (a touch on a view that does nothing with it goes on to what holds it). Nothing when a
// finger reaches the view at one of them.
ui::ViewPtr coverOf(const std::shared_ptr<ui::Window>& win, const ui::ViewPtr& view) {
    const ui::Rect area = ui::query::visibleRect(*view);
    if (area.isEmpty()) return nullptr;
    const auto receiver = tapReceiver(view);
    ui::ViewPtr cover;
    for (const double down : {0.5, 0.2, 0.8}) {
        for (const double across : {0.5, 0.2, 0.8}) {
            const ui::Point point{area.minX() + across * area.width(), area.minY() + down * area.height()};
            const auto hit = win->hitTest(win->convertPointFromView(point, nullptr));
            if (!hit || !isInFront(hit, view)) return nullptr;
            const auto taker = tapReceiver(hit);
            if (receiver && taker == receiver) return nullptr;
            if (!cover) cover = taker ? taker : hit;
        }
    }
    return cover;
}

std::string coveredMessage(const std::string& name, const ui::View& cover) {
    return "\"" + name + "\" is covered by " + viewDescription(cover) +
           ", which a finger there touches instead";
}

// Every visible view a tap on TEXT may mean, the likelier first: the controls titled TEXT (a segmented
// control by a segment's title), then any view showing it (a text on a row, inside a button), then
// the same with the blanks of both left out.
std::vector<ui::ViewPtr> tapCandidates(const std::vector<ui::ViewPtr>& visible, const std::string& text) {
    std::vector<ui::ViewPtr> candidates;
    auto add = [&candidates](const ui::ViewPtr& view) {
        if (std::find(candidates.begin(), candidates.end(), view) == candidates.end())
            candidates.push_back(view);
    };
    for (const auto& view : visible)
        if (view->isTappable() && textMatches(view->visibleText(), text, Match::Exact)) add(view);
    for (const auto& view : visible)
        if (auto control = std::dynamic_pointer_cast<ui::SegmentedControl>(view);
            control && control->isEnabled() && control->segmentTitled(text) >= 0)
            add(view);
    for (const auto& view : visible)
        if (textMatches(view->visibleText(), text, Match::Exact)) add(view);
    for (const bool tappable : {true, false})
        for (const auto& view : visible)
            if (view->isTappable() == tappable &&
                textMatches(view->visibleText(), text, Match::WithoutBlanks))
                add(view);
    return candidates;
}

void hintPress(Shell& shell, const std::shared_ptr<ui::Window>& win, const std::string& name,
               const ui::ViewPtr& tried);

bool tap(Shell& shell, const Arguments& arguments) {
    auto& alerts = ui::AlertCenter::shared();
    // An alert or sheet takes every touch while it is up; only its own buttons answer.
    if (auto prompt = alerts.top()) {
        if (prompt->buttonIndex(arguments.text) >= 0 && alerts.answer(arguments.text)) return true;
        return shell.fail("\"" + prompt->title() + "\" is over the screen; answer it with alert");
    }
    auto win = shell.window();
    if (!win) return shell.fail("no window");
    if (arguments.number) {
        const std::string tag = std::to_string(*arguments.number);
        auto view = ui::query::findByTag(win, *arguments.number);
        if (!view) return shell.notFound("no visible view with tag " + tag);
        return ui::query::tap(view) || shell.fail("the view with tag " + tag + " takes no taps");
    }
    if (arguments.point) {
        // A finger on bare space touches nothing, and that is no failure.
        if (!ui::query::tapAt(win, {arguments.point->first, arguments.point->second}))
            shell.out() << "note: nothing at " << printable(arguments.text.substr(1)) << " takes taps\n";
        return true;
    }
    const std::string text = core::trimShown(arguments.name);
    const auto candidates = tapCandidates(ui::query::visibleViews(win), text);
    if (candidates.empty()) return shell.notFound("no visible control titled \"" + arguments.name + "\"");
    // A finger reaches only what nothing covers: the first such view is tapped.
    ui::ViewPtr firstCover;
    for (const auto& view : candidates) {
        if (auto cover = coverOf(win, view)) {
            if (!firstCover) firstCover = cover;
            continue;
        }
        // A segment's title is its control's title: the tap chooses that segment.
        if (auto control = std::dynamic_pointer_cast<ui::SegmentedControl>(view);
            control && control->segmentTitled(text) >= 0 &&
            !textMatches(view->visibleText(), text, Match::Exact))
            return control->tapSegment(control->segmentTitled(text)) ||
                   shell.fail("\"" + arguments.name + "\" took no tap");
        if (ui::query::tap(view)) return true;
        shell.fail("\"" + arguments.name + "\" took no tap");
        hintPress(shell, win, arguments.name, tapReceiver(view));
        return false;
    }
    shell.notFound(coveredMessage(arguments.name, *firstCover));
    hintPress(shell, win, arguments.name, nullptr);
    return false;
}

// The controls laid on a view that takes no taps, in reading order: each lies within the view's
// frame and is what a finger at its centre reaches (nothing else covers it). A picture that shows a
// button drawn on it, with a bare control over the drawing, is pressed through that control.
std::vector<ui::ViewPtr> controlsLaidOn(const std::shared_ptr<ui::Window>& win,
                                        const std::vector<ui::ViewPtr>& visible, const ui::View& view) {
    std::vector<ui::ViewPtr> controls;
    const ui::Rect area = view.frameInWindow();
    for (const auto& control : visible) {
        if (!control->isTappable() || control.get() == &view) continue;
        const ui::Rect frame = control->frameInWindow();
        if (frame.minX() < area.minX() || frame.minY() < area.minY() || frame.maxX() > area.maxX() ||
            frame.maxY() > area.maxY())
            continue;
        auto hit = win->hitTest(win->convertPointFromView(frame.center(), nullptr));
        if (hit && (hit == control || hit->isDescendantOf(*control))) controls.push_back(control);
    }
    return controls;
}

// The control a caption names from above or below, as an icon's caption stands under it: among the
// controls that span the caption's middle across, the nearest one above within a few lines' height,
// else the nearest one below.
ui::ViewPtr controlCaptionedAboveOrBelow(const std::vector<ui::ViewPtr>& visible, const ui::View& caption) {
    const ui::Rect area = caption.frameInWindow();
    const double reach = 3 * area.height();
    ui::ViewPtr above, below;
    double aboveGap = reach, belowGap = reach;
    for (const auto& control : visible) {
        if (!control->isTappable() || control.get() == &caption) continue;
        const ui::Rect frame = control->frameInWindow();
        if (area.center().x < frame.minX() || area.center().x > frame.maxX()) continue;
        if (const double gap = area.minY() - frame.maxY(); gap >= 0 && gap <= aboveGap) {
            above = control;
            aboveGap = gap;
        } else if (const double gapBelow = frame.minY() - area.maxY();
                   gapBelow >= 0 && gapBelow <= belowGap) {
            below = control;
            belowGap = gapBelow;
        }
    }
    return above ? above : below;
}

// The field a caption names: beside it in the same view, the nearest text field starting right of
// the caption's start whose height spans the caption's middle, as a form lays a caption and its
// field on one line (the caption's box may run under the field).
ui::ViewPtr fieldCaptioned(const ui::View& caption) {
    auto line = caption.superview();
    if (!line) return nullptr;
    const ui::Rect area = caption.frame();
    const double middle = area.center().y;
    ui::ViewPtr nearest;
    for (const auto& view : line->subviews()) {
        if (view->isHidden() || !view->isTappable() || !std::dynamic_pointer_cast<ui::TextInput>(view))
            continue;
        const ui::Rect frame = view->frame();
        if (middle < frame.minY() || middle > frame.maxY() || frame.minX() <= area.minX()) continue;
        if (!nearest || frame.minX() < nearest->frame().minX()) nearest = view;
    }
    return nearest;
}

// What `press NAME` reaches, in reading order: the controls holding the name, else those laid on what
// bears it, else the control it is the caption of; only what a finger reaches, what covers the first
// of the others kept apart.
struct PressTargets {
    std::vector<ui::ViewPtr> receivers;
    // Views called NAME that nothing takes the taps of.
    std::vector<ui::ViewPtr> untappable;
    ui::ViewPtr firstCover;
};

PressTargets pressTargets(const std::shared_ptr<ui::Window>& win, const std::string& name) {
    PressTargets found;
    auto& receivers = found.receivers;
    // A title inside a button, or a picture on a tile, is one control: count what the taps reach.
    const auto visible = ui::query::visibleViews(win);
    auto addReceiver = [&](const ui::ViewPtr& receiver) {
        if (std::find(receivers.begin(), receivers.end(), receiver) == receivers.end())
            receivers.push_back(receiver);
    };
    for (const Match match : {Match::Exact, Match::WithoutBlanks}) {
        for (const auto& view : visible) {
            if (!isCalled(*view, name, match)) continue;
            // A caption that takes no taps names the field beside it (before any row it lies on).
            if (auto field = view->isTappable() ? nullptr : fieldCaptioned(*view))
                addReceiver(field);
            else if (auto receiver = tapReceiver(view))
                addReceiver(receiver);
            else
                found.untappable.push_back(view);
        }
        if (!receivers.empty() || !found.untappable.empty()) break;
    }
    // Only when nothing holding the name takes taps: the controls laid on what bears it, else the
    // control it is the caption of.
    if (receivers.empty())
        for (const auto& view : found.untappable)
            for (const auto& control : controlsLaidOn(win, visible, *view))
                addReceiver(control);
    if (receivers.empty())
        for (const auto& view : found.untappable)
            if (auto control = controlCaptionedAboveOrBelow(visible, *view)) addReceiver(control);
    // A finger reaches only what nothing covers.
    std::erase_if(receivers, [&](const ui::ViewPtr& receiver) {
        auto cover = coverOf(win, receiver);
        if (cover && !found.firstCover) found.firstCover = cover;
        return cover != nullptr;
    });
    return found;
}

// After a tap on NAME that reached nothing: a caption or a picture takes no taps, but `press` finds
// the control it names or that is laid on it. Said when press would tap something else than the tap
// did (`tried`).
void hintPress(Shell& shell, const std::shared_ptr<ui::Window>& win, const std::string& name,
               const ui::ViewPtr& tried) {
    const auto found = pressTargets(win, name);
    if (found.receivers.empty() || found.receivers.front() == tried) return;
    shell.out() << "note: \"" << printable(name) << "\" takes no taps; press " << printable(name)
                << " reaches " << printable(viewDescription(*found.receivers.front())) << "\n";
}

bool press(Shell& shell, const Arguments& arguments) {
    if (ui::AlertCenter::shared().top()) return shell.fail(kAlertIsUp);
    auto win = shell.window();
    if (!win) return shell.fail("no window");
    const auto found = pressTargets(win, arguments.name);
    const auto& receivers = found.receivers;
    const auto index = static_cast<std::size_t>(*arguments.number);
    if (receivers.size() >= index)
        return receivers[index - 1]->tap() || shell.fail("\"" + arguments.name + "\" took no tap");
    if (found.firstCover) return shell.notFound(coveredMessage(arguments.name, *found.firstCover));
    std::string what = "\"" + arguments.name + "\"";
    if (receivers.empty() && !found.untappable.empty())
        return shell.notFound(what + " is on the screen but nothing there takes taps");
    if (receivers.empty()) return shell.notFound("nothing visible is called " + what);
    return shell.notFound("only " + std::to_string(receivers.size()) + " visible control(s) called " + what);
}

bool drag(Shell& shell, const Arguments& arguments) {
    if (ui::AlertCenter::shared().top()) return shell.fail(kAlertIsUp);
    auto win = shell.window();
    if (!win) return shell.fail("no window");
    return ui::query::dragAt(win, {arguments.point->first, arguments.point->second},
                             {arguments.to->first, arguments.to->second}) ||
           shell.fail("nothing under " + arguments.words[0] + " can be dragged");
}

bool pull(Shell& shell, const Arguments& arguments) {
    const std::string& way = arguments.words[0];
    if (ui::AlertCenter::shared().top()) return shell.fail(kAlertIsUp);
    auto win = shell.window();
    auto top = win ? win->visibleViewController() : nullptr;
    if (!top) return shell.fail("no screen");
    for (const auto& view : ui::query::visibleViews(top->view())) {
        auto control =
            way == "down" ? ui::RefreshControl::headerOf(*view) : ui::RefreshControl::footerOf(*view);
        if (!control) continue;
        control->beginRefreshing();
        return true;
    }
    return shell.notFound("nothing on screen can be pulled " + way);
}

bool back(Shell& shell, const Arguments&) {
    if (ui::AlertCenter::shared().top()) return shell.fail(kAlertIsUp);
    auto win = shell.window();
    auto top = win ? win->visibleViewController() : nullptr;
    if (!top) return shell.fail("no screen");
    // Screens draw their own bar with a back arrow; a shown navigation bar has its own back button.
    for (const auto& view : ui::query::visibleViews(top->view())) {
        auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (button && view->frameInWindow().origin.y < 64 && isBackArrow(*button))
            return ui::query::tap(view) || shell.fail("the back arrow took no tap");
    }
    if (auto navigation = top->navigationController(); navigation && !navigation->isNavigationBarHidden()) {
        auto& backButton = navigation->navigationBar()->backButton();
        auto shared = std::static_pointer_cast<ui::View>(backButton.shared_from_this());
        if (ui::query::isVisibleOnScreen(backButton))
            return ui::query::tap(shared) || shell.fail("the back button took no tap");
    }
    shell.notFound("the screen " + top->className() + " shows no back arrow");
    // A finger cannot tap an arrow that is hidden with the screen's other controls (a player hides them
    // after a while): a tap on the screen shows them again.
    if (hasHiddenBackArrow(top->view()))
        shell.out() << "note: its back arrow is hidden with its controls; tap the screen to show them (tap @"
                    << static_cast<int>(ui::Screen::width() / 2) << ","
                    << static_cast<int>(ui::Screen::height() / 2) << "), then back\n";
    return false;
}

bool alert(Shell& shell, const Arguments& arguments) {
    auto& alerts = ui::AlertCenter::shared();
    auto prompt = alerts.top();
    if (!prompt) return shell.notFound("no alert is shown");
    if (arguments.number) {
        if (alerts.answer(*arguments.number)) return true;
        return shell.fail("the alert has no button " + arguments.text);
    }
    if (prompt->buttonIndex(arguments.text) >= 0 && alerts.answer(arguments.text)) return true;
    return shell.fail("the alert has no button \"" + arguments.text + "\"");
}

bool link(Shell& shell, const Arguments& arguments) {
    if (ui::AlertCenter::shared().top()) return shell.fail(kAlertIsUp);
    auto win = shell.window();
    auto top = win ? win->visibleViewController() : nullptr;
    if (!top) return shell.fail("no screen");
    for (const auto& view : ui::query::visibleViews(top->view()))
        if (auto page = std::dynamic_pointer_cast<ui::WebView>(view);
            page && ui::tapLinkWithText(*page, arguments.name))
            return true;
    return shell.notFound("no page on screen has a link \"" + arguments.name + "\"");
}

const CommandRegistration kTap{{
    .name = "tap",
    .usage = "tap TEXT | #N | @X,Y",
    .help = "tap a control by its text (a segment by its title), a view by tag, or a point (a point where "
            "nothing takes taps "
            "is a tap on bare space)",
    .parse = arguments::tapTarget(),
    .run = tap,
}};
const CommandRegistration kPress{{
    .name = "press",
    .usage = "press [N] NAME",
    .help =
        "tap the N-th (default 1st) visible control whose title, text or image name is NAME (a "
        "picture that takes no taps: the control laid on it; a caption: the field beside it, or the control "
        "above or below it)",
    .parse = arguments::press(),
    .run = press,
}};
const CommandRegistration kDrag{{
    .name = "drag",
    .usage = "drag X1,Y1 X2,Y2",
    .help = "drag between two points (leftwards across a list's row: reveals its Delete button)",
    .parse = arguments::twoPoints("drag needs X1,Y1 X2,Y2"),
    .run = drag,
}};
const CommandRegistration kPull{{
    .name = "pull",
    .usage = "pull down|up",
    .help = "pull a list's refresh header (down) or footer (up)",
    .parse = arguments::choice({"down", "up"}, "pull needs down or up"),
    .run = pull,
}};
const CommandRegistration kBack{{
    .name = "back",
    .usage = "back",
    .help = "tap the top screen's back arrow",
    .run = back,
}};
const CommandRegistration kAlert{{
    .name = "alert",
    .usage = "alert N | alert TEXT",
    .help = "answer the top alert or sheet by button index or title",
    .parse = arguments::indexOrText(),
    .run = alert,
}};
const CommandRegistration kLink{{
    .name = "link",
    .usage = "link TEXT",
    .help = "tap the link TEXT of the page on screen",
    .parse = arguments::text("link needs the text of a link"),
    .run = link,
}};

} // namespace

} // namespace shell
