/*
 * Runs animation blocks at once and posts their end callbacks to the main run loop. The
 * begin/commit style gathers its settings in one shared pending record, which commit() moves to a
 * second record for the getters to read. As there is a single pending record, animations do not
 * nest: a second begin() discards settings not yet committed.
 */
#include "platform/ui/Animation.h"

#include "platform/core/RunLoop.h"

#include <memory>

namespace ui {

namespace {
struct Pending {
    std::string name;
    double duration = 0.2;
    Animation::DidStop didStop;
    AnimationTransition transition = AnimationTransition::None;
    bool open = false;
};

Pending& pending() {
    static Pending p;
    return p;
}

Pending& last() {
    static Pending p;
    return p;
}
} // namespace

void animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    animate(duration, 0, std::move(animations), std::move(completion));
}

// Duration and delay are unused here; a null block is skipped, and the completion still gets true.
void animate(double, double, std::function<void()> animations, std::function<void(bool)> completion) {
    if (animations) animations();
    if (completion) core::RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

void Animation::begin(const std::string& name) {
    pending() = Pending{};
    pending().name = name;
    pending().open = true;
}

void Animation::setDuration(double seconds) {
    pending().duration = seconds;
}

void Animation::setDidStop(DidStop didStop) {
    pending().didStop = std::move(didStop);
}

void Animation::setTransition(AnimationTransition transition, const std::shared_ptr<View>&) {
    pending().transition = transition;
}

void Animation::commit() {
    Pending done = std::move(pending());
    pending() = Pending{};
    last() = done;
    // Keeping just the values lets go of whatever the callback captured instead of holding it
    // until the next commit.
    last().didStop = nullptr;
    if (done.didStop)
        core::RunLoop::main().post(
            [name = done.name, didStop = std::move(done.didStop)] { didStop(name, true); });
}

const std::string& Animation::lastName() {
    return last().name;
}

double Animation::lastDuration() {
    return last().duration;
}

AnimationTransition Animation::lastTransition() {
    return last().transition;
}

} // namespace ui
