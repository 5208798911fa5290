#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {

class ViewController;

// The application's window, as large as the screen. It shows the view of its root screen, or of the
// screen presented over it. Replacing the root drops the old screens: they get their disappearance
// calls and the window lets go of them. Appearance calls flow only while the window is visible.
class Window : public View {
public:
    Window() : View(defaultFrame()) {}
    explicit Window(Rect frame) : View(frame) {}
    std::string className() const override { return "Window"; }

    std::shared_ptr<ViewController> rootViewController() const { return m_root; }
    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    // Makes this the application's key window and shows it (the root appears now if it has not).
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // The screen whose view fills the window: the root, or the topmost screen presented over it.
    std::shared_ptr<ViewController> contentViewController() const;
    // The screen a person sees: the content screen's innermost visible child.
    std::shared_ptr<ViewController> visibleViewController() const;

    // Used by presentations when the content screen changes.
    void updateContent();
    // Views marked for layout ask for a layout pass on a later loop pass.
    void requestLayoutPass();

private:
    static Rect defaultFrame();

    std::shared_ptr<ViewController> m_root;
    std::shared_ptr<View> m_contentView;
    bool m_visible = false;
    bool m_layoutRequested = false;
};

using WindowPtr = std::shared_ptr<Window>;

} // namespace ui
