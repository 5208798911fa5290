// The window under a virtual X server: real clicks (XTest) on the welcome page's enter button and on
// the mine tab, then the window's own pixels (read back from the X server) against the renderer's
// picture of the same screen. Skipped where no Xvfb is installed.
#include "tests/support/PreparedHost.h"
#include "tests/support/VeltaroTest.h"

#include "platform/core/RunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "platform/window/AppWindow.h"
#include "shell/AppHost.h"
#include "shell/Shell.h"
#include "tests/shell/BannerSite.h"
#include "tests/shell/ShellProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/extensions/XTest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// libdbus, through which the window system's input methods talk, drops a buffer of its own when SDL
// closes the session bus; the leak checker is told so rather than failing the window test over it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using Clock = std::chrono::steady_clock;

// A private X server: Xvfb picks a free display and writes its number once it accepts clients.
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    bool start(std::string& why) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            why = "no pipe";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end first: it may itself be descriptor 3, where the write end goes.
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb",         "-displayfd", "3",   "-screen", "0",
                              "1400x1300x24", "-nolisten",  "tcp", nullptr};
        int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) {
            ::close(pipeFds[0]);
            m_pid = -1;
            why = "Xvfb is not installed";
            return false;
        }
        std::string number;
        char c;
        auto deadline = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < deadline && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            return false;
        }
        m_name = ":" + number;
        return true;
    }
    const std::string& name() const { return m_name; }
    // Ends the X server with the signal and waits until it is gone.
    void kill(int signal) {
        if (m_pid <= 0) return;
        ::kill(m_pid, signal);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

class WindowTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        std::string why;
        if (!m_display.start(why)) GTEST_SKIP() << why;
        ::setenv("DISPLAY", m_display.name().c_str(), 1);
        m_host = support::preparedHost(server().baseUrl(), home(), why);
        ASSERT_TRUE(m_host) << why;
        m_host->launch();
        m_window = std::make_unique<window::AppWindow>();
        ASSERT_TRUE(m_window->open(why)) << why;
        m_x = XOpenDisplay(m_display.name().c_str());
        ASSERT_TRUE(m_x);
    }
    void TearDown() override {
        m_window.reset();
        if (m_x) XCloseDisplay(m_x);
        m_host.reset();
        support::VeltaroTest::TearDown();
    }

    // Runs the window for a while of real time; the run loop's clock follows.
    void pump(double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            m_window->step(0.01);
            advance(0.02);
        }
    }
    bool pumpUntil(const std::function<bool()>& done, double seconds = 15) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (done()) return true;
            pump(0.05);
        }
        return done();
    }

    // The X server's pointer moved to a point of the screen (in points).
    void pointTo(ui::Point point) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(m_window->sdlWindow(), &left, &top);
        int x = left + static_cast<int>(point.x * m_window->scale());
        int y = top + static_cast<int>(point.y * m_window->scale());
        XTestFakeMotionEvent(m_x, -1, x, y, CurrentTime);
        XFlush(m_x);
        pump(0.05);
    }
    void button(bool down) {
        XTestFakeButtonEvent(m_x, 1, down ? True : False, CurrentTime);
        XFlush(m_x);
        pump(0.1);
    }
    void click(ui::Point point) {
        pointTo(point);
        button(true);
        button(false);
        pump(0.3);
    }
    // Keys pressed on the X server's keyboard, by their key names ("a", "BackSpace").
    void keys(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            KeyCode code = XKeysymToKeycode(m_x, XStringToKeysym(name.c_str()));
            XTestFakeKeyEvent(m_x, code, True, CurrentTime);
            XTestFakeKeyEvent(m_x, code, False, CurrentTime);
            XFlush(m_x);
            pump(0.05);
        }
    }

    // The screen's part of the window as the X server holds it.
    render::Bitmap windowPixels() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window->sdlWindow(), &info)) return {};
        ui::Size size = m_window->screenPixels();
        int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        XImage* image = XGetImage(m_x, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!image) return {};
        render::Bitmap out(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.data()[static_cast<std::size_t>(y) * w + x] =
                    0xff000000u | (static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffffu);
        XDestroyImage(image);
        return out;
    }

    std::string outline() {
        std::ostringstream out;
        shell::Shell(*m_host, out).executeLine("screen");
        return out.str();
    }

    VirtualDisplay m_display;
    std::unique_ptr<shell::AppHost> m_host;
    std::unique_ptr<window::AppWindow> m_window;
    Display* m_x = nullptr;
};

// One journey per virtual display (SDL keeps its video subsystem for the process): the welcome
// pictures paged by a drag, the enter button and the mine tab clicked, the window's pixels against
// the renderer's picture, then the sign-in screen's account field typed into.
TEST_F(WindowTest, APersonClicksDragsAndTypesThroughTheFirstScreens) {
    ASSERT_TRUE(pumpUntil([&] { return outline().find("WelcomeViewController") != std::string::npos; }));
    auto window = ui::Application::shared().keyWindow();
    std::shared_ptr<ui::ScrollView> pager;
    for (auto v = window->hitTest(window->convertPointFromView({160, 300}, nullptr)); v && !pager;
         v = v->superview())
        pager = std::dynamic_pointer_cast<ui::ScrollView>(v);
    ASSERT_TRUE(pager);
    pointTo({300, 300});
    button(true);
    for (double x = 260; x >= 20; x -= 40)
        pointTo({x, 300});
    button(false);
    EXPECT_TRUE(pumpUntil([&] { return pager->contentOffset().x == 320 && !pager->isDecelerating(); }))
        << pager->contentOffset().x;

    click({160, 507});
    ASSERT_TRUE(pumpUntil([&] { return outline().find("我的") != std::string::npos; })) << outline();
    auto tab = ui::query::findTappableByText(ui::Application::shared().keyWindow(), "我的");
    ASSERT_TRUE(tab);
    click(ui::query::visibleRect(*tab).center());
    ASSERT_TRUE(pumpUntil([&] { return outline().find("点此登录") != std::string::npos; })) << outline();
    pump(0.6);

    render::Bitmap shown = windowPixels();
    render::Bitmap drawn =
        render::Renderer::renderWindow(*ui::Application::shared().keyWindow(), m_window->scale());
    auto difference = render::compareBitmaps(shown, drawn, 2);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_EQ(difference.differingPixels, 0) << "first at " << difference.firstX << "," << difference.firstY;
    if (difference.differingPixels != 0 || !difference.sameSize) {
        shown.writePng((std::filesystem::current_path() / "window.actual.png").string());
        drawn.writePng((std::filesystem::current_path() / "window.expected.png").string());
    }
    click({52, 292});
    ASSERT_TRUE(pumpUntil([&] { return outline().find("直接使用合作账号登录") != std::string::npos; }));
    click({160, 123});
    auto field = ui::Keyboard::shared().firstResponder();
    ASSERT_TRUE(field) << "a click on the account field begins editing";
    keys({"z", "h", "a", "n", "g", "3", "BackSpace", "s", "a"});
    // A loaded machine may hand the last keys over a little later.
    EXPECT_TRUE(pumpUntil([&] { return field->text() == "zhangsa"; }, 5)) << field->text();

    // The keyboard drawn over the bottom of the screen takes the click meant for it: the QQ sign-in
    // button beneath its keys is not pressed (which would put up a failed sign-in's alert), and the
    // field keeps its editing.
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    ASSERT_TRUE(ui::Keyboard::frame().contains({85, 530}));
    click({85, 530});
    pump(0.5);
    EXPECT_EQ(outline().find("alert "), std::string::npos) << outline();
    EXPECT_EQ(ui::Keyboard::shared().firstResponder(), field);
}

// `veltaro --window` on a display of its own, its standard streams on pipes; false with the reason
// when there is no Xvfb or no veltaro.
bool startWindowShell(VirtualDisplay& display, shelltest::ShellProcess& veltaro, std::string& why) {
    if (!display.start(why)) return false;
    ::setenv("DISPLAY", display.name().c_str(), 1);
    return veltaro.start({"--window"}, false, why);
}

// The window takes commands from its standard input too, a pipe here: they run beside the clicks,
// and quit closes the window.
TEST(WindowInput, TheWindowTakesCommandsFromItsStandardInput) {
    VirtualDisplay display;
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!startWindowShell(display, veltaro, why)) GTEST_SKIP() << why;
    veltaro.write("screen\ntap @160,507\nwaitfor 发现 30\nscreen\nquit\n");
    EXPECT_EQ(veltaro.waitForExit(120), 0) << veltaro.output();
    const std::string& out = veltaro.output();
    EXPECT_NE(out.find("WelcomeViewController\n"), std::string::npos) << out;
    EXPECT_NE(out.find("FoundViewController\n"), std::string::npos) << out;
}

// Another client's view of the window `veltaro` draws on a display: its pixels and clicks on it, as a
// person sees and clicks it.
class WindowOnDisplay {
public:
    explicit WindowOnDisplay(const std::string& display) : m_x(XOpenDisplay(display.c_str())) {}
    ~WindowOnDisplay() {
        if (m_x) XCloseDisplay(m_x);
    }
    WindowOnDisplay(const WindowOnDisplay&) = delete;
    WindowOnDisplay& operator=(const WindowOnDisplay&) = delete;

    // Waits until `done` holds, looking again whenever the display says something and at least every
    // twentieth of a second; false when `seconds` passed first.
    bool waitUntil(const std::function<bool()>& done, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() >= deadline) return false;
            pollfd watched{ConnectionNumber(m_x), POLLIN, 0};
            ::poll(&watched, 1, 50);
            while (XPending(m_x) > 0) {
                XEvent ignored;
                XNextEvent(m_x, &ignored);
            }
        }
        return true;
    }
    // Finds the window once it is mapped.
    bool find(double seconds) {
        if (!m_x) return false;
        return waitUntil([this] { return (m_window = mappedWindowNamed("veltaro")) != None; }, seconds);
    }
    // The pixels of the screen's part of the window (the side panel lies to its right).
    std::vector<unsigned long> screenPixels() {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_x, m_window, &attributes)) return {};
        const int height = attributes.height;
        const int width = std::min(attributes.width, static_cast<int>(std::lround(height * 320.0 / 568)));
        XImage* image = XGetImage(m_x, m_window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image) return {};
        std::vector<unsigned long> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }
    // What another program may do to the window while its display stays: destroy it (as a window
    // manager may, or `xdotool windowclose`), or cut its program's connection (`xkill`).
    void destroy() {
        XDestroyWindow(m_x, m_window);
        XSync(m_x, False);
    }
    void killItsClient() {
        XKillClient(m_x, m_window);
        XSync(m_x, False);
    }
    // A click at a point of the screen, in points.
    void click(ui::Point point) {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_x, m_window, &attributes);
        const double scale = attributes.height / 568.0;
        int left = 0, top = 0;
        Window child = None;
        XTranslateCoordinates(m_x, m_window, DefaultRootWindow(m_x), 0, 0, &left, &top, &child);
        XTestFakeMotionEvent(m_x, -1, left + static_cast<int>(point.x * scale),
                             top + static_cast<int>(point.y * scale), CurrentTime);
        XTestFakeButtonEvent(m_x, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_x, 1, False, CurrentTime);
        XFlush(m_x);
    }

private:
    Window mappedWindowNamed(const char* name) {
        Window root = None, parent = None, found = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count)) return None;
        for (unsigned i = 0; i < count && found == None; ++i) {
            XWindowAttributes attributes;
            char* title = nullptr;
            if (XGetWindowAttributes(m_x, children[i], &attributes) && attributes.map_state == IsViewable &&
                XFetchName(m_x, children[i], &title) && title && std::string(title) == name)
                found = children[i];
            if (title) XFree(title);
        }
        if (children) XFree(children);
        return found;
    }

    Display* m_x;
    Window m_window = None;
};

bool isOneColour(const std::vector<unsigned long>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [&](unsigned long pixel) { return pixel == pixels[0]; });
}

// A command typed at the terminal that waits (here before the first screen even shows) leaves the
// window live: it draws the first screen, takes a click, and when its display goes away the shell
// ends at once, the wait cut short.
TEST(WindowInput, TheWindowStaysLiveWhileACommandWaits) {
    VirtualDisplay display;
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!startWindowShell(display, veltaro, why)) GTEST_SKIP() << why;
    veltaro.write("wait 600\n");
    {
        WindowOnDisplay person(display.name());
        ASSERT_TRUE(person.find(120)) << veltaro.output();
        ASSERT_TRUE(person.waitUntil([&] { return !isOneColour(person.screenPixels()); }, 120))
            << "the first screen is drawn while the command waits";
        const auto welcome = person.screenPixels();
        person.click({160, 507});
        EXPECT_TRUE(person.waitUntil([&] { return person.screenPixels() != welcome; }, 60))
            << "a click on the enter button is taken while the command waits";
    }
    display.kill(SIGKILL);
    EXPECT_EQ(veltaro.waitForExit(120), 1) << veltaro.output();
    EXPECT_NE(veltaro.output().find("error: stopped: veltaro is ending\n"), std::string::npos)
        << veltaro.output();
    EXPECT_NE(veltaro.output().find("veltaro: the display went away; the window is closed\n"),
              std::string::npos)
        << veltaro.output();
}

// The display goes away under a running window (its X server killed at rest, while the screen
// changes, while a command runs, beside a Ctrl-C as xvfb-run ends its server on one): the shell says
// so and ends by its ordinary road, with status 1, never with an abort or a sanitizer's report.
TEST(WindowInput, TheShellEndsCleanlyWhenItsDisplayGoesAway) {
    struct Moment {
        const char* name;
        const char* commands; // sent once the window runs, just before the display goes
        int signal;           // what ends the X server
        bool ctrlC;
    };
    const Moment moments[] = {
        {"at rest", "", SIGKILL, false},
        {"while the screen changes", "tap @160,507\n", SIGKILL, false},
        {"while a command runs", "wait 1\nscreen\n", SIGTERM, false},
        {"beside a Ctrl-C", "", SIGTERM, true},
    };
    for (const auto& moment : moments) {
        VirtualDisplay display;
        shelltest::ShellProcess veltaro;
        std::string why;
        if (!startWindowShell(display, veltaro, why)) GTEST_SKIP() << why;
        veltaro.write("screen\n");
        ASSERT_TRUE(veltaro.waitFor("WelcomeViewController\n", 120)) << moment.name << "\n"
                                                                     << veltaro.output();
        veltaro.write(moment.commands);
        if (moment.ctrlC) veltaro.signal(SIGINT);
        display.kill(moment.signal);
        EXPECT_EQ(veltaro.waitForExit(120), 1) << moment.name << "\n" << veltaro.output();
        const std::string& out = veltaro.output();
        EXPECT_NE(out.find("veltaro: the display went away; the window is closed\n"), std::string::npos)
            << moment.name << "\n"
            << out;
        for (const char* report : {"AddressSanitizer", "runtime error", "malloc", "XIO:"})
            EXPECT_EQ(out.find(report), std::string::npos) << moment.name << ": " << report << "\n" << out;
    }
}

// Another program ends the window while the display stays: the shell says so and ends with status 1,
// as when the display goes away, instead of running on with no window.
TEST(WindowInput, TheShellEndsWhenAnotherProgramEndsItsWindow) {
    const struct {
        const char* name;
        void (WindowOnDisplay::*end)();
        const char* line;
    } ways[] = {
        {"destroyed", &WindowOnDisplay::destroy,
         "veltaro: the window was destroyed by another program; the shell ends\n"},
        {"its client killed", &WindowOnDisplay::killItsClient,
         "veltaro: the display went away; the window is closed\n"},
    };
    for (const auto& way : ways) {
        VirtualDisplay display;
        shelltest::ShellProcess veltaro;
        std::string why;
        if (!startWindowShell(display, veltaro, why)) GTEST_SKIP() << why;
        WindowOnDisplay other(display.name());
        ASSERT_TRUE(other.find(120)) << way.name << "\n" << veltaro.output();
        (other.*way.end)();
        EXPECT_EQ(veltaro.waitForExit(120), 1) << way.name << "\n" << veltaro.output();
        const std::string& out = veltaro.output();
        EXPECT_NE(out.find(way.line), std::string::npos) << way.name << "\n" << out;
        for (const char* report : {"AddressSanitizer", "runtime error"})
            EXPECT_EQ(out.find(report), std::string::npos) << way.name << ": " << report << "\n" << out;
    }
}

// `veltaro --window` with no display to show it on (none named, or one that nobody serves: display
// 59999 is no file and, as port 6000 + 59999, no port) ends at once with one line that says so: no
// line of a window system's library before it.
TEST(WindowInput, WithoutADisplayTheWindowSaysSoInOneLine) {
    // Without a runtime folder the Wayland client library complains on its own.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
        ::unsetenv(name);
    }
    struct Case {
        const char* display; // nothing: not set
        const char* line;
    };
    const Case cases[] = {
        {nullptr, "veltaro: no display: DISPLAY is not set\n"},
        {":59999", "veltaro: no display: :59999 does not answer\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "DISPLAY not set");
        if (c.display)
            ::setenv("DISPLAY", c.display, 1);
        else
            ::unsetenv("DISPLAY");
        shelltest::ShellProcess veltaro;
        std::string why;
        ASSERT_TRUE(veltaro.start({"--window"}, false, why)) << why;
        EXPECT_EQ(veltaro.waitForExit(60), 2);
        EXPECT_EQ(veltaro.output(), c.line);
    }
    for (const auto& [name, value] : kept)
        ::setenv(name.c_str(), value.c_str(), 1);
}

// Three large banners from a host that holds them, then sends them: the window answers each command
// typed meanwhile while the host still holds them all, and draws them, however often, from what the
// application fetched: one request a banner, none by a redraw or a shot.
TEST(WindowInput, LargeBannersFromASlowHostHoldNoCommandAndAreFetchedOnce) {
    shelltest::BannerSite site("stalled/large/");
    ASSERT_TRUE(site.started());
    VirtualDisplay display;
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!display.start(why)) GTEST_SKIP() << why;
    ::setenv("DISPLAY", display.name().c_str(), 1);
    if (!veltaro.start({"--window", "--base-url", site.baseUrl()}, false, why)) GTEST_SKIP() << why;
    veltaro.write("tap @160,507\nwaitfor 发现 60\n");
    ASSERT_TRUE(site.pictures.waitForStalled(3, 120)) << veltaro.output();
    veltaro.write("screen\n");
    ASSERT_TRUE(veltaro.waitFor("FoundViewController\n", 120)) << veltaro.output();
    EXPECT_EQ(site.pictures.waiting(), 3) << "answered while the host held every banner";

    site.pictures.release();
    ASSERT_TRUE(shelltest::BannerSite::untilTheFirstBannerCame(veltaro)) << veltaro.output();
    // The window is drawn again and again meanwhile (a quiet one twice a second, and as the banners
    // turn), and a shot draws the screen once more.
    shelltest::TemporaryFolder folder;
    veltaro.write("wait 2\nshot " + folder.path() + "/banners.png\nscreen\nquit\n");
    EXPECT_EQ(veltaro.waitForExit(120), 0) << veltaro.output();
    for (const char* banner : shelltest::BannerSite::kBanners)
        EXPECT_EQ(site.pictures.requests(std::string("stalled/large/") + banner), 1) << banner;
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/banners.png")) << veltaro.output();
}

} // namespace
