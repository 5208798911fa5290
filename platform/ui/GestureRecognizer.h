#pragma once

#include <functional>
#include <memory>

namespace ui {

class View;
class TapGestureRecognizer;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Whether the recogniser sees a touch on `touched` (the view the touch landed on).
    virtual bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer&, View& touched) { return true; }
};

// Recognises taps on its view and the view's subviews. A touch its delegate lets it see is taken by
// the recogniser (the action runs) and goes no further; any other touch reaches the views as usual.
class TapGestureRecognizer : public std::enable_shared_from_this<TapGestureRecognizer> {
public:
    using Action = std::function<void(TapGestureRecognizer&)>;

    explicit TapGestureRecognizer(Action action = {}) : m_action(std::move(action)) {}

    int numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(int taps) { m_taps = taps; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<View> view() const { return m_view.lock(); }

    // Offers a touch on `touched`; true when the recogniser took it.
    bool offerTouch(View& touched);

private:
    friend class View;
    Action m_action;
    int m_taps = 1;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::weak_ptr<View> m_view;
};

} // namespace ui
