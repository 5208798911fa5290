#pragma once

#include "platform/core/RunLoopSource.h"
#include "platform/render/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/window/SidePanel.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace ui {
class ScrollView;
class Window;
class TextInput;
} // namespace ui

namespace window {

// A real window (SDL) showing the application's key window as the renderer draws it, with the side
// panel beside it. A click is a tap through the same hit testing as the shell's `tap @X,Y`; a drag
// drags the scroll view under it, which then decelerates or pages by itself; typed text (an input
// method's too) goes to the field being edited, Backspace and Return to its keys; the keyboard drawn
// while a field is edited takes clicks and drags on it and does nothing with them; an alert or sheet
// over the screen takes every click and is answered by its buttons. Real time drives the run loop:
// each pass handles the window's events, runs what is due, and shows a new picture when the screen
// changed. While something holds the window's own pass up (a command that waits runs the loop by
// itself), the window is one of the loop's sources: every pass of that loop handles its events and
// draws it, so it stays live and notices that its display went away.
class AppWindow : private core::RunLoopSource {
public:
    explicit AppWindow(SidePanel panel = {}, double scale = 2);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Opens the window; false with a message when there is no display. A screen too tall for the
    // display is shown at a smaller scale.
    bool open(std::string& error);
    // Runs until the window is closed, stop() is called or the display goes away; answers 0.
    int run();
    void stop() { m_running = false; }
    // One pass, waiting at most that long for an event. Answers whether the window is still open.
    bool step(double waitSeconds = 0.016);
    // Whether the open window's display went away (its X server ended): the window is closed then.
    bool displayLost() const;
    // Whether another program destroyed the window (a window manager, `xdotool windowclose`): the
    // display is still there, the window is not.
    bool destroyedFromOutside() const;
    // Fired once, on the loop's thread, when the window ends by itself: the person closed it or its
    // display went away (not on stop()). Whatever holds the window's pass up should end then.
    std::function<void()> onClose;

    double scale() const { return m_scale; }
    // The screen's part of the window in window pixels (the panel lies to its right).
    ui::Size screenPixels() const;
    // The picture shown now (the screen's part).
    const render::Bitmap& shown() const { return m_shown; }
    SDL_Window* sdlWindow() const { return m_window; }

private:
    // The loop's source: the events and the drawing while the window's own pass is held up.
    bool perform() override;
    bool isBusy() const override { return false; }
    void wait(double) override {}
    void wake() override {}

    std::shared_ptr<ui::Window> appWindow() const;
    // Every event waiting, handled; whether there was one.
    bool handlePending();
    void handle(const SDL_Event& event);
    void closedByItself();
    // Whether an event of the display's own says the window is gone.
    bool isOwnDestruction(const SDL_Event& event) const;
    void press(ui::Point pixel);
    void move(ui::Point pixel);
    void release(ui::Point pixel);
    void key(int keycode);
    void typeText(const char* text);
    bool startDrag(ui::Point from, ui::Point to);
    void followFocus();
    void redraw(bool force);

    SidePanel m_panel;
    double m_scale;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_running = false;
    bool m_toldClose = false;
    // The window's id on the X display (0 elsewhere).
    unsigned long m_xWindow = 0;
    // An event being handled: a pass of the loop inside it (a panel entry that relaunches) leaves
    // the events after it for later.
    bool m_handling = false;
    bool m_dirty = true;
    double m_lastDraw = 0;
    double m_stepBegan = 0;
    render::Bitmap m_shown;

    // The finger: where it went down (screen points), whether it is dragging, and what.
    bool m_down = false;
    bool m_inPanel = false;
    int m_pressedEntry = -1;
    ui::Point m_downPoint;
    ui::Point m_lastPoint;
    double m_lastMoveTime = 0;
    bool m_dragging = false;
    std::shared_ptr<ui::ScrollView> m_dragged;
    std::weak_ptr<ui::TextInput> m_focus;
};

} // namespace window
