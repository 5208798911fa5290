#include "platform/ui/Debounce.h"

#include "platform/core/RunLoop.h"

#include <cstdint>

namespace ui {

namespace {
// The sender's identity as the delayed call's argument.
core::Value senderArgument(const void* sender) {
    return core::Value(static_cast<long long>(reinterpret_cast<std::uintptr_t>(sender)));
}
} // namespace

void debounce(const void* target, const std::string& selector, const void* sender, std::function<void()> step,
              double delay) {
    auto& loop = core::RunLoop::main();
    core::Value argument = senderArgument(sender);
    loop.cancelPerforms(target, selector, argument);
    loop.performAfter(delay, target, selector, argument, std::move(step));
}

void cancelDebounce(const void* target, const std::string& selector, const void* sender) {
    core::RunLoop::main().cancelPerforms(target, selector, senderArgument(sender));
}

} // namespace ui
