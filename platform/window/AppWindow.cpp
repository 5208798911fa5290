#include "platform/window/AppWindow.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/render/Painter.h"
#include "platform/render/PromptLayout.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

#include <cairo.h>
#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// Last: Xlib's header, which these bring in, defines macros (Status, Bool, None) that other headers
// do not expect.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace window {

namespace {

// A finger that moves less than this far is still a tap.
constexpr double kTapSlop = 6;
// A finger that rested this long before lifting releases a drag without momentum.
constexpr double kRestSeconds = 0.15;
// The window's own pass comes every few hundredths of a second: one whose work began longer ago than
// this is held up by what runs in it (a command that waits).
constexpr double kHeldAfter = 0.1;
// While held, the window is drawn again thirty times a second at most.
constexpr double kFrameSeconds = 1.0 / 30;
// A quiet screen is still looked at now and then: a change may come from a worker's answer.
constexpr double kQuietLook = 0.5;

double seconds() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// The connection to the display that the open window draws through, and whether it broke.
std::atomic<::Display*> g_connection{nullptr};
std::atomic<bool> g_connectionLost{false};
// The open window's id on the display, and whether a request on it found it destroyed.
std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_windowDestroyed{false};

// When the connection to the display breaks (the X server ended), Xlib calls these from the call
// that found it broken, and then ends the process with exit(): static objects would be destroyed
// under the threads still running (the stand-in server's, the command reader), which aborted the
// process now and then. The window's connection only notes the loss: Xlib then fails every later
// call on it at once, and the window closes by the ordinary road.
void noteLoss(::Display*, void*) {
    g_connectionLost = true;
}

int onConnectionBroken(::Display* display) {
    g_connectionLost = true;
    if (display == g_connection.load()) return 0;
    // A connection not yet known to the window (the display went away while the window was being
    // opened): Xlib would go on to exit(); the process ends without running the destructors instead.
    std::fputs("the display went away while the window was being opened\n", stderr);
    std::fflush(stdout);
    std::_Exit(1);
}

// A request the display refused (a window it no longer has, as it goes away): Xlib's own handler
// would print it and end the process with exit(); it is logged instead. One on the open window that
// finds no such window says another program destroyed it.
int onRequestRefused(::Display*, XErrorEvent* error) {
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid != 0 &&
        error->resourceid == g_window.load())
        g_windowDestroyed = true;
    core::log("window: the display refused request " + std::to_string(error->request_code) + "." +
              std::to_string(error->minor_code) + " (error " + std::to_string(error->error_code) + ")");
    return 0;
}

// The Wayland client library, which SDL tries before X11, writes its complaints to standard error
// itself: without any display it says "error: XDG_RUNTIME_DIR is invalid or not set in the
// environment." before the window's own line says what failed. Its complaints go to the log instead.
void logWaylandMessage(const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line(text);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    core::log("window: wayland: " + line);
}

void keepWaylandOffTheTerminal() {
    // The handler is the library's own state: the library stays loaded for the rest of the run.
    static void* const library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return;
    using Handler = void (*)(const char*, va_list);
    if (auto setHandler = reinterpret_cast<void (*)(Handler)>(dlsym(library, "wl_log_set_handler_client")))
        setHandler(logWaylandMessage);
}

} // namespace

AppWindow::AppWindow(SidePanel panel, double scale)
    : m_panel(std::move(panel)), m_scale(scale > 0 ? scale : 2) {}

AppWindow::~AppWindow() {
    core::RunLoop::main().removeSource(this);
    // Without its display there is nothing left to destroy: every call would only fail.
    if (displayLost()) return;
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(m_window);
    }
    // The video subsystem stays up until the process ends: quitting it unloads the window system's
    // libraries while allocations they keep for the whole run would still point into them.
}

ui::Size AppWindow::screenPixels() const {
    ui::Size screen = ui::Screen::size();
    return {std::ceil(screen.width * m_scale), std::ceil(screen.height * m_scale)};
}

bool AppWindow::open(std::string& error) {
    // The software renderer shows exactly the pixels drawn, on any display, Xvfb included. The
    // window's surface is plain Xlib too, not an OpenGL renderer: GLX talks to the display by a road
    // of its own, where a connection that broke goes unnoticed and SDL goes on with what it did not
    // get.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Before SDL connects: it passes the errors it does not expect on to the handler it found.
    XSetIOErrorHandler(onConnectionBroken);
    XSetErrorHandler(onRequestRefused);
    keepWaylandOffTheTerminal();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drawing nowhere; a window nobody sees is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        const char* display = std::getenv("DISPLAY");
        error = display && *display ? "no display: " + std::string(display) + " does not answer"
                                    : std::string("no display: DISPLAY is not set");
        return false;
    }
    // The window fits the usable part of the screen: smaller steps of scale until it does.
    const double panelWidth = m_panel.empty() ? 0 : SidePanel::kWidth;
    SDL_Rect usable{0, 0, 0, 0};
    const bool knowsScreen = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (knowsScreen) {
        while (m_scale > 0.5 && (ui::Screen::height() * m_scale > usable.h - 40 ||
                                 (ui::Screen::width() + panelWidth) * m_scale > usable.w))
            m_scale -= m_scale > 1 ? 0.5 : 0.25;
    }
    ui::Size screen = screenPixels();
    int width = static_cast<int>(screen.width + std::ceil(panelWidth * m_scale));
    int height = static_cast<int>(screen.height);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (knowsScreen) {
        x = usable.x + std::max(0, (usable.w - width) / 2);
        y = usable.y + std::max(0, (usable.h - height) / 2);
    }
    m_window = SDL_CreateWindow("veltaro", x, y, width, height, SDL_WINDOW_SHOWN);
    if (!m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XSetIOErrorExitHandler(info.info.x11.display, noteLoss, nullptr);
        g_connection = info.info.x11.display;
        m_xWindow = info.info.x11.window;
        g_window = m_xWindow;
        g_windowDestroyed = false;
        // The display's own events, where it tells that the window was destroyed.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
    if (!m_texture) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    m_running = true;
    core::RunLoop::main().addSource(this);
    redraw(true);
    return true;
}

int AppWindow::run() {
    while (step()) {
    }
    return 0;
}

bool AppWindow::displayLost() const {
    return m_window && g_connectionLost.load();
}

bool AppWindow::destroyedFromOutside() const {
    return m_xWindow != 0 && g_windowDestroyed.load();
}

bool AppWindow::isOwnDestruction(const SDL_Event& event) const {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && m_xWindow != 0 && x.xdestroywindow.window == m_xWindow;
}

bool AppWindow::step(double waitSeconds) {
    if (!m_window) return false;
    if (displayLost() || destroyedFromOutside()) {
        closedByItself();
        return false;
    }
    SDL_Event event;
    int wait = static_cast<int>(std::max(0.0, waitSeconds) * 1000);
    if (SDL_WaitEventTimeout(&event, wait)) {
        handle(event);
        handlePending();
        m_dirty = true;
    }
    // The passes below are the window's own; one that runs a command may hold them up (see perform).
    m_stepBegan = seconds();
    auto& loop = core::RunLoop::main();
    for (int i = 0; i < 100 && !displayLost() && loop.runOnce(); ++i)
        m_dirty = true;
    if (displayLost() || destroyedFromOutside()) {
        closedByItself();
        return false;
    }
    followFocus();
    if (m_dirty || seconds() - m_lastDraw > kQuietLook) redraw(false);
    return m_running;
}

bool AppWindow::perform() {
    // In the window's own pass, or inside its handling of an event, the window's step does the work.
    if (!m_window || m_handling || !m_running || seconds() - m_stepBegan < kHeldAfter) return false;
    const bool handled = !displayLost() && handlePending();
    if (displayLost() || destroyedFromOutside()) {
        closedByItself();
        return handled;
    }
    if (!m_running) return handled;
    // What is due runs in this pass and may change the screen: a later pass draws it.
    auto& loop = core::RunLoop::main();
    if (handled || loop.nextDueTime() <= loop.now()) m_dirty = true;
    followFocus();
    const double since = seconds() - m_lastDraw;
    if ((m_dirty && since >= kFrameSeconds) || since > kQuietLook) redraw(false);
    return handled;
}

std::shared_ptr<ui::Window> AppWindow::appWindow() const {
    return ui::Application::shared().keyWindow();
}

bool AppWindow::handlePending() {
    bool handled = false;
    SDL_Event event;
    while (m_running && !displayLost() && SDL_PollEvent(&event)) {
        handle(event);
        handled = true;
    }
    return handled;
}

void AppWindow::closedByItself() {
    m_running = false;
    if (m_toldClose) return;
    m_toldClose = true;
    if (onClose) onClose();
}

void AppWindow::handle(const SDL_Event& event) {
    const bool outer = std::exchange(m_handling, true);
    switch (event.type) {
    case SDL_QUIT:
        closedByItself();
        break;
    case SDL_SYSWMEVENT:
        if (isOwnDestruction(event)) {
            g_windowDestroyed = true;
            closedByItself();
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closedByItself();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) redraw(true);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) press({double(event.button.x), double(event.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK) move({double(event.motion.x), double(event.motion.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) release({double(event.button.x), double(event.button.y)});
        break;
    case SDL_TEXTINPUT:
        typeText(event.text.text);
        break;
    case SDL_KEYDOWN:
        key(event.key.keysym.sym);
        break;
    default:
        break;
    }
    m_handling = outer;
}

void AppWindow::press(ui::Point pixel) {
    const double screenWidth = screenPixels().width;
    m_inPanel = pixel.x >= screenWidth;
    if (m_inPanel) {
        m_pressedEntry = m_panel.entryAt({(pixel.x - screenWidth) / m_scale, pixel.y / m_scale});
        redraw(true);
        return;
    }
    m_dragging = false;
    m_dragged.reset();
    m_downPoint = m_lastPoint = {pixel.x / m_scale, pixel.y / m_scale};
    // The keyboard drawn over the bottom of the screen takes a finger on it, though its keys type
    // nothing (typing comes from the real keyboard): nothing beneath it is tapped or dragged. An alert
    // lies above the keyboard and takes every touch itself.
    m_down = ui::AlertCenter::shared().top() || !ui::Keyboard::shared().isVisible() ||
             !ui::Keyboard::frame().contains(m_downPoint);
    m_lastMoveTime = seconds();
}

void AppWindow::move(ui::Point pixel) {
    if (!m_down || m_inPanel) return;
    ui::Point point{pixel.x / m_scale, pixel.y / m_scale};
    if (!m_dragging) {
        if (std::hypot(point.x - m_downPoint.x, point.y - m_downPoint.y) < kTapSlop) return;
        if (ui::AlertCenter::shared().top() || !startDrag(m_downPoint, point)) {
            m_lastPoint = point;
            return;
        }
    }
    m_dragged->dragTo(point);
    m_lastPoint = point;
    m_lastMoveTime = seconds();
}

void AppWindow::release(ui::Point pixel) {
    if (m_inPanel) {
        const double screenWidth = screenPixels().width;
        int entry = m_panel.entryAt({(pixel.x - screenWidth) / m_scale, pixel.y / m_scale});
        int pressed = m_pressedEntry;
        m_inPanel = false;
        m_pressedEntry = -1;
        if (entry >= 0 && entry == pressed) m_panel.run(entry);
        redraw(true);
        return;
    }
    if (!m_down) return;
    m_down = false;
    ui::Point point{pixel.x / m_scale, pixel.y / m_scale};
    if (m_dragging) {
        auto dragged = std::move(m_dragged);
        m_dragging = false;
        dragged->dragTo(point);
        dragged->endDrag(seconds() - m_lastMoveTime < kRestSeconds);
        return;
    }
    // A finger that wandered off without dragging anything is no tap.
    if (std::hypot(point.x - m_downPoint.x, point.y - m_downPoint.y) >= 3 * kTapSlop) return;
    if (auto prompt = ui::AlertCenter::shared().top()) {
        // Only the prompt's own buttons answer while it is up.
        auto layout = render::PromptLayout::forPrompt(*prompt, ui::Screen::size());
        int index = layout.buttonAt(point);
        if (index >= 0 && index == layout.buttonAt(m_downPoint)) ui::AlertCenter::shared().answer(index);
        return;
    }
    ui::query::tapAt(appWindow(), m_downPoint);
}

bool AppWindow::startDrag(ui::Point from, ui::Point to) {
    auto win = appWindow();
    if (!win) return false;
    win->layoutIfNeeded();
    auto hit = win->hitTest(win->convertPointFromView(from, nullptr));
    bool horizontal = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    std::shared_ptr<ui::ScrollView> chosen;
    std::shared_ptr<ui::ScrollView> fallback;
    for (auto v = hit; v && !chosen; v = v->superview()) {
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        // The innermost scroll view that scrolls along the finger takes it, as nested ones do.
        if (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically())
            chosen = scroll;
        else if (!fallback)
            fallback = scroll;
    }
    if (!chosen) chosen = fallback;
    if (!chosen || !chosen->beginDrag(from)) return false;
    m_dragged = chosen;
    m_dragging = true;
    return true;
}

void AppWindow::key(int keycode) {
    auto input = ui::Keyboard::shared().firstResponder();
    if (!input) return;
    if (keycode == SDLK_BACKSPACE)
        input->deleteBackward();
    else if (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER)
        input->pressReturn();
}

void AppWindow::typeText(const char* text) {
    auto input = ui::Keyboard::shared().firstResponder();
    if (input && text && *text) input->typeText(text);
}

void AppWindow::followFocus() {
    auto input = ui::Keyboard::shared().firstResponder();
    if (input == m_focus.lock()) return;
    m_focus = input;
    if (!input) return;
    // The input method's candidate window opens next to the field being edited.
    ui::Rect r = input->frameInWindow();
    SDL_Rect rect{static_cast<int>(r.x() * m_scale), static_cast<int>(r.y() * m_scale),
                  static_cast<int>(r.width() * m_scale), static_cast<int>(r.height() * m_scale)};
    SDL_SetTextInputRect(&rect);
}

void AppWindow::redraw(bool force) {
    if (!m_texture || displayLost()) return;
    m_lastDraw = seconds();
    m_dirty = false;
    render::Bitmap screen;
    if (auto win = appWindow()) screen = render::Renderer::renderWindow(*win, m_scale);
    if (!force && !screen.empty()) {
        auto difference = render::compareBitmaps(screen, m_shown);
        if (difference.sameSize && difference.differingPixels == 0) return;
    }
    int width = 0, height = 0;
    SDL_QueryTexture(m_texture, nullptr, nullptr, &width, &height);
    render::Bitmap frame(width, height);
    if (frame.empty()) return;
    std::fill(frame.data(), frame.data() + static_cast<std::size_t>(width) * height, 0xffffffffu);
    for (int y = 0; y < std::min(height, screen.height()); ++y)
        std::memcpy(frame.data() + static_cast<std::size_t>(y) * width,
                    screen.data() + static_cast<std::size_t>(y) * screen.width(),
                    static_cast<std::size_t>(std::min(width, screen.width())) * 4);
    if (!m_panel.empty()) {
        auto* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.data()),
                                                CAIRO_FORMAT_ARGB32, width, height, frame.stride());
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, screenPixels().width, 0);
        cairo_scale(cr, m_scale, m_scale);
        render::Painter painter(cr);
        m_panel.draw(painter, height / m_scale, m_pressedEntry);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    }
    SDL_UpdateTexture(m_texture, nullptr, frame.data(), frame.stride());
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    m_shown = std::move(screen);
}

} // namespace window
