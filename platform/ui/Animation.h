#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// View animations. The view layer does not interpolate: the animated values take their final state at
// once, and the end of the animation (a completion or a did-stop callback) comes on a later loop pass,
// after the code that started it has returned. A test or a script therefore sees the end after
// settling the loop, without advancing time.
void animate(double duration, std::function<void()> animations,
             std::function<void(bool finished)> completion = {});
void animate(double duration, double delay, std::function<void()> animations,
             std::function<void(bool finished)> completion = {});

enum class AnimationTransition { None, FlipFromLeft, FlipFromRight, CurlUp, CurlDown };

// The old style: begin, set the duration, a delegate's did-stop callback and a transition, change the
// views, commit. The did-stop callback gets the animation's name and whether it finished.
class Animation {
public:
    using DidStop = std::function<void(const std::string& name, bool finished)>;

    static void begin(const std::string& name);
    static void setDuration(double seconds);
    static void setDidStop(DidStop didStop);
    static void setTransition(AnimationTransition transition, const std::shared_ptr<View>& view);
    static void commit();

    // The last committed animation, for tests and outlines.
    static const std::string& lastName();
    static double lastDuration();
    static AnimationTransition lastTransition();
};

} // namespace ui
