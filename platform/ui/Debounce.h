#pragma once

#include <functional>
#include <string>

namespace ui {

// The button debounce of the screens: a tap cancels the pending delayed call of the same step for the
// same sender and schedules it again after the delay, so only the last of quick taps runs it. Built on
// the run loop's delayed calls (a default-mode call: it waits while a scroll view is dragged).
void debounce(const void* target, const std::string& selector, const void* sender, std::function<void()> step,
              double delay = 0.2);
// Cancels the pending step of a sender (nothing happens when none is pending).
void cancelDebounce(const void* target, const std::string& selector, const void* sender);
// When the earliest step still pending comes due, on the run loop's clock; Timer::kDistantFuture
// when none is pending. A script lets the step of a tap run before its next line.
double nextDebouncedStepTime();

} // namespace ui
