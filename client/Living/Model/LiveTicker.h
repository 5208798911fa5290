#pragma once

#include "platform/core/Timer.h"

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

// The one-second timer of a live list: it ticks in the default and the tracking modes (so the
// countdowns go on while the list is dragged), pauses while its screen is covered and fires at once
// when the screen shows again. Once the screen has left its navigation stack it is invalidated for
// good and never started again, so nothing keeps firing for a popped screen.
class LiveTicker {
public:
    ~LiveTicker() { stop(); }

    // Starts ticking, unless the screen has gone.
    void start(std::function<void()> tick);
    void pause();
    void resume();
    // Stops for good when screen is no longer on its navigation stack.
    void stopIfLeft(ui::ViewController& screen);
    const std::shared_ptr<core::Timer>& timer() const { return m_timer; }

private:
    void stop();

    std::shared_ptr<core::Timer> m_timer;
    bool m_gone = false;
};
