#pragma once

#include <memory>

namespace ui {
class ViewController;
}

// What a reply may still do when it comes. A request holds its screen until it answers, and by then
// the student may have left that screen: popped it, pushed or presented another screen over it, or
// chosen another tab. A reply for a screen the student is not on opens nothing over the screen he is
// on: no screen pushed or popped, no sheet or cover laid on the window. It skips only that: the work it
// carries (a lesson queued, a sign-in stored, a guard let go) is done all the same, and an alert may
// still say what happened. Every reply or timer that moves screens asks here, never "am I the top of
// my stack": a screen under a presented one (a picker) is on top of its stack but not shown.
struct LateReply {
    // Whether the screen is the one the student is on: shown, with nothing pushed or presented over it.
    static bool isOnScreen(const ui::ViewController& screen);
    // Pushes next on the screen's stack, animated, while the screen is the one the student is on.
    // Answers whether it did.
    static bool push(ui::ViewController& screen, std::shared_ptr<ui::ViewController> next);
    // Pops the screen off its stack, animated, while it is the one the student is on. Answers whether
    // it did.
    static bool pop(ui::ViewController& screen);
};
