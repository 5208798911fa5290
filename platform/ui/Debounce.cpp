#include "platform/ui/Debounce.h"

#include "platform/core/RunLoop.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ui {

namespace {

// The sender's identity as the delayed call's argument.
core::Value senderArgument(const void* sender) {
    return core::Value(static_cast<long long>(reinterpret_cast<std::uintptr_t>(sender)));
}

struct Scheduled {
    const void* target;
    std::string selector;
    core::Value argument;
};

// The steps scheduled so far. The loop alone knows which are still pending (a step runs, or goes
// with its screen's delayed calls, without a word to the debounce): those it no longer holds are
// dropped whenever the list is read or grows.
std::vector<Scheduled>& scheduled() {
    static std::vector<Scheduled> steps;
    return steps;
}

// The earliest due time of the steps still pending, dropping the others.
double earliestPending() {
    const auto& loop = core::RunLoop::main();
    double next = core::Timer::kDistantFuture;
    std::erase_if(scheduled(), [&](const Scheduled& step) {
        const double due = loop.performDueTime(step.target, step.selector, step.argument);
        next = std::min(next, due);
        return due >= core::Timer::kDistantFuture;
    });
    return next;
}

} // namespace

void debounce(const void* target, const std::string& selector, const void* sender, std::function<void()> step,
              double delay) {
    auto& loop = core::RunLoop::main();
    core::Value argument = senderArgument(sender);
    loop.cancelPerforms(target, selector, argument);
    loop.performAfter(delay, target, selector, argument, std::move(step));
    earliestPending();
    const bool known = std::any_of(scheduled().begin(), scheduled().end(), [&](const Scheduled& s) {
        return s.target == target && s.selector == selector && s.argument == argument;
    });
    if (!known) scheduled().push_back({target, selector, std::move(argument)});
}

double nextDebouncedStepTime() {
    return earliestPending();
}

void cancelDebounce(const void* target, const std::string& selector, const void* sender) {
    core::RunLoop::main().cancelPerforms(target, selector, senderArgument(sender));
}

} // namespace ui
