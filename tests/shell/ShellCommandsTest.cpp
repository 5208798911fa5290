// The shell's commands against the running application and the test's stand-in server: what they
// print, what they touch, and what they leave alone after Ctrl-C.
#include "client/App/UserInfoViewController.h"
#include "client/Personal/Controllers/PersonMainController.h"
#include "client/Video/DWCustomPlayerViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "shell/AppHost.h"
#include "shell/Interruption.h"
#include "shell/Shell.h"
#include "tests/support/PictureHost.h"
#include "tests/support/PreparedHost.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace {

class ShellCommandsTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        shell::Interruption::take();
        std::string error;
        m_host = support::preparedHost(server().baseUrl(), home(), error);
        ASSERT_TRUE(m_host) << error;
        m_host->launch();
        settle();
        m_shell = std::make_unique<shell::Shell>(*m_host, m_out);
    }
    void TearDown() override {
        shell::Interruption::take();
        server().clearFaults();
        server().releaseDelayed();
        m_shell.reset();
        m_host.reset();
        support::VeltaroTest::TearDown();
    }

    // Runs one line; what it printed is in output().
    bool run(const std::string& line) {
        m_out.str("");
        const bool done = m_shell->executeLine(line);
        settle();
        return done;
    }
    std::string output() const { return m_out.str(); }
    std::shared_ptr<ui::Window> window() const { return m_shell->window(); }

    std::ostringstream m_out;
    std::unique_ptr<shell::AppHost> m_host;
    std::unique_ptr<shell::Shell> m_shell;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Ctrl-C stops a call whose reply the server holds back; the reply, when it comes during the next
// call, is that call's business no more: only the next call's own answer is printed, once.
TEST_F(ShellCommandsTest, AReplyToAStoppedCallArrivingDuringTheNextCommandIsLeftAlone) {
    injectFault("AppActionName.asmx/GetPublicLogin", server::Fault::delay(30));
    core::RunLoop::main().post([] { shell::Interruption::press(); });
    EXPECT_FALSE(run("call VTHTTPManager GetStateshowHud"));
    EXPECT_EQ(output(), "error: stopped by Ctrl-C\n");
    shell::Interruption::take();

    server().releaseDelayed();
    m_out.str("");
    EXPECT_TRUE(m_shell->executeLine("call VTHTTPManager GetStateshowHud"));
    settle();
    EXPECT_EQ(occurrences(output(), "OK\n"), 1u) << output();
    EXPECT_EQ(output().rfind("OK\n", 0), 0u) << output();
    EXPECT_EQ(requestCount("AppActionName.asmx/GetPublicLogin"), 3)
        << "the launch's, the stopped and the next";
}

// A picture whose host holds its answer holds up no command past its bound; once the host answers,
// the next command shows the picture.
TEST_F(ShellCommandsTest, APictureHeldByItsHostHoldsUpNoCommand) {
    // Past its bound at once: a shell that still waited for it would see it come.
    core::RunLoop::main().setIncidentalGrace(0);
    injectFault("images/banner/home1.png", server::Fault::delay(20, true));
    std::istringstream held("press intro1@2x.png\ntap 我的\ntap 发现\n");
    EXPECT_EQ(m_shell->runScript(held), 0) << output();
    EXPECT_EQ(server().delayedCount(), 1) << "the banner is still on its way as the script ends";

    // Sent now, the picture is waited for: the next command shows it.
    server().releaseDelayed();
    core::RunLoop::main().setIncidentalGrace(std::numeric_limits<double>::infinity());
    m_out.str("");
    std::istringstream answered("screen\n");
    EXPECT_EQ(m_shell->runScript(answered), 0);
    EXPECT_NE(output().find("images/banner/home1.png] #10086"), std::string::npos) << output();
    EXPECT_EQ(requestCount("images/banner/home1.png"), 1);
}

// However long a picture has been on its way, settling ends only once the application's own request
// has its reply: the script's next command sees the first screen the start-up request leads to.
TEST_F(ShellCommandsTest, APendingPictureNeverEndsSettlingBeforeTheApplicationsRequest) {
    support::PictureHost pictures;
    // The picture is past its bound at once: only the application's request is left to wait for.
    core::RunLoop::main().setIncidentalGrace(0);
    auto banner = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, 180));
    ui::ImageLoader::setImageWithURL(*banner, pictures.url("stalled/banner.png"), "");
    injectFault("AppActionName.asmx/GetPublicLogin", server::Fault::delay(1));
    m_host->relaunch();
    std::istringstream script("screen\n");
    EXPECT_EQ(m_shell->runScript(script), 0) << output();
    EXPECT_EQ(output().find("start-up switch request"), std::string::npos) << output();
    EXPECT_EQ(pictures.waiting(), 1) << "the picture was still on its way";
}

// The shell ends while a picture is on its way: its request is dropped with the application, and
// nothing of it stays for what the process runs next (the next test's application): settling does not
// count it, and the same picture asked for again is fetched anew.
TEST_F(ShellCommandsTest, APictureOnItsWayWhenTheShellEndsLeavesNothingBehind) {
    support::PictureHost pictures;
    auto banner = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, 180));
    ui::ImageLoader::setImageWithURL(*banner, pictures.url("stalled/banner.png"), "");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return pictures.waiting() == 1; }, 10));
    m_shell.reset();
    m_host.reset();
    EXPECT_EQ(core::RunLoop::main().incidentalCount(), 0);

    pictures.release();
    auto again = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 320, 180));
    ui::ImageLoader::setImageWithURL(*again, pictures.url("stalled/banner.png"), "");
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return again->image() != nullptr; }, 10));
    EXPECT_EQ(pictures.requests("stalled/banner.png"), 2);
}

// The stand-in server's commands act on the requests it holds, so the application settles before them
// only up to those: here, where the shell talks to the test's server and has no stand-in server of its
// own, nothing of the application runs before them. Any other command settles first.
TEST_F(ShellCommandsTest, TheServersCommandsDoNotWaitForTheApplicationFirst) {
    const struct {
        const char* line;
        bool settlesFirst;
    } cases[] = {
        {"served AppActionName.asmx/GetPublicLogin", false},
        {"server fault AppActionName.asmx/GetPublicLogin http_500", false},
        {"server clear", false},
        {"server video 8F3A1C2B7D6E4F5098A1B2C3D4E5F601 up", false},
        {"server sms", false},
        {"screen", true},
    };
    for (const auto& c : cases) {
        m_out.str("");
        bool ranAfterTheCommand = false;
        core::RunLoop::main().post([&] { ranAfterTheCommand = m_out.str().find("> ") != std::string::npos; });
        std::istringstream script(std::string(c.line) + "\n");
        m_shell->runScript(script);
        settle();
        EXPECT_EQ(ranAfterTheCommand, !c.settlesFirst) << c.line;
    }
}

// Ctrl-C cuts the wait for the application to settle: the script stops before its next command,
// the reply it waited for still on its way.
TEST_F(ShellCommandsTest, CtrlCCutsTheWaitForAReply) {
    injectFault("AppActionName.asmx/GetPublicLogin", server::Fault::delay(9));
    m_host->relaunch();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() == 1; }, 10));
    shell::Interruption::press();
    std::istringstream script("screen\n");
    EXPECT_EQ(m_shell->runScript(script), shell::Shell::kInterruptedStatus);
    EXPECT_EQ(output(), "script stopped by Ctrl-C at line 1\n");
    EXPECT_EQ(server().delayedCount(), 1) << "the reply was not waited for";
}

// A debounced button acts 0.2 s after its tap, before a person's next command: so before a script's
// next line, which sees the screen the tap led to. The next wait counts that time as passed: the
// script's times stay as they were when the step ran within the wait.
TEST_F(ShellCommandsTest, ADebouncedTapHasActedBeforeTheScriptsNextLine) {
    auto& loop = core::RunLoop::main();
    std::istringstream toTheMineTab("press intro1@2x.png\ntap 我的\n");
    ASSERT_EQ(m_shell->runScript(toTheMineTab), 0) << output();
    const double tapped = loop.now();
    m_out.str("");
    std::istringstream tapAndLook("tap 点此登录\nscreen\n");
    EXPECT_EQ(m_shell->runScript(tapAndLook), 0) << output();
    EXPECT_NE(output().find("> screen\nPersonViewController\n"), std::string::npos) << output();
    EXPECT_NEAR(loop.now() - tapped, 0.2, 1e-6);
    std::istringstream wait("wait 1\n");
    EXPECT_EQ(m_shell->runScript(wait), 0) << output();
    EXPECT_NEAR(loop.now() - tapped, 1, 1e-6);
}

// What a person typed into a field is shown by screen with its control bytes escaped: an escape
// sequence cannot clear the terminal or retitle it.
TEST_F(ShellCommandsTest, ScreenEscapesControlBytesTypedIntoAField) {
    for (const char* line : {"press intro1@2x.png", "tap 我的", "tap 点此登录", "tap 手机号/用户名"})
        ASSERT_TRUE(run(line)) << line << "\n" << output();
    ASSERT_TRUE(run("type zhang\x1B]0;owned\x07\x1B[2J\rsan"));
    ASSERT_TRUE(run("screen"));
    EXPECT_NE(output().find("field \"zhang\\x1B]0;owned\\x07\\x1B[2J\\x0Dsan\" (editing)"), std::string::npos)
        << output();
    EXPECT_EQ(output().find_first_of("\x1B\x07\r"), std::string::npos) << output();
}

// What the application stored is printed by defaults with nothing a terminal would act on: a name
// that retitles and clears the terminal, reverses the line or moves the cursor with a tab shows its
// bytes instead; a dictionary keeps its lines.
TEST_F(ShellCommandsTest, DefaultsPrintsAStoredValueEscaped) {
    const struct {
        core::Value stored;
        std::string printed;
    } cases[] = {
        {"\x1B]0;X\x07\x1B[2J孙", "name=\\x1B]0;X\\x07\\x1B[2J孙\n"},
        {"\x1B[31m孙\xC2\x9B"
         "2J",
         "name=\\x1B[31m孙\\xC2\\x9B2J\n"},
        {"孙\u202E七\u2067", "name=孙\\xE2\\x80\\xAE七\\xE2\\x81\\xA7\n"},
        {"孙\t七\n", "name=孙\\x09七\\x0A\n"},
        {core::Value::Object{{"nick", "\x1B[2J"}}, "name={\n    nick = \"\\x1B[2J\";\n}\n"},
    };
    for (const auto& c : cases) {
        core::UserDefaults::standard().setObject(c.stored, "name");
        ASSERT_TRUE(run("defaults name"));
        EXPECT_EQ(output(), c.printed);
    }
}

// A text that is not UTF-8 is refused by type before it reaches the field: nothing of it is typed,
// and the sign-in sends what was typed next.
TEST_F(ShellCommandsTest, TypeRefusesATextThatIsNotUtf8) {
    for (const char* line : {"press intro1@2x.png", "tap 我的", "tap 点此登录", "tap 手机号/用户名"})
        ASSERT_TRUE(run(line)) << line << "\n" << output();
    EXPECT_FALSE(run("type zhang\xFFsan"));
    EXPECT_EQ(output(), "error: type takes UTF-8 text, and \"zhang\\xFFsan\" is not: nothing was typed\n");
    ASSERT_TRUE(run("screen"));
    EXPECT_NE(output().find("field \"\" placeholder \"手机号/用户名\" (editing)"), std::string::npos)
        << output();
    for (const char* line : {"type zhangsan", "tap 密码", "type 123456", "tap 登录", "wait 1"})
        ASSERT_TRUE(run(line)) << line << "\n" << output();
    for (const auto& request : requestLog())
        for (const auto& value : request.paramValues)
            EXPECT_EQ(value.find('\xFF'), std::string::npos) << request.path;
    ASSERT_TRUE(run("defaults login"));
    EXPECT_EQ(output(), "login=YES\n");
}

// One Ctrl-C stops a script's long wait where it is, as it stops one at the prompt: time goes no
// further, and the script ends there.
TEST_F(ShellCommandsTest, CtrlCStopsAScriptsLongWaitAtOnce) {
    auto& loop = core::RunLoop::main();
    const double start = loop.now();
    int ticks = 0;
    auto pressOnTheFifth = core::Timer::scheduled(1, true, [&ticks](core::Timer&) {
        if (++ticks == 5) shell::Interruption::press();
    });
    std::istringstream script("wait 86400\nscreen\n");
    EXPECT_EQ(m_shell->runScript(script), shell::Shell::kInterruptedStatus);
    pressOnTheFifth->invalidate();
    EXPECT_EQ(ticks, 5);
    EXPECT_LT(loop.now() - start, 10);
    EXPECT_EQ(m_out.str(), "> wait 86400\nerror: stopped by Ctrl-C\nscript stopped by Ctrl-C at line 1\n");
}

// A tap by text, and press, act as a finger: a control under a view that takes the touch itself (a
// menu's backdrop) is not reached through it, and the error names what covers it. A view over part
// of a control leaves the rest of it to the finger.
TEST_F(ShellCommandsTest, AControlCoveredByAnotherViewIsNotTappedThroughIt) {
    ASSERT_TRUE(run("press intro1@2x.png")) << output();
    ASSERT_TRUE(run("expect 我的")) << output();
    auto win = window();
    const ui::Rect tab = ui::query::visibleRect(*ui::query::findTappableByText(win, "我的"));
    auto lowerHalf =
        std::make_shared<ui::View>(ui::Rect(tab.minX(), tab.center().y + 1, tab.width(), tab.height() / 2));
    win->addSubview(lowerHalf);
    ASSERT_TRUE(run("tap 我的")) << output();
    ASSERT_TRUE(run("expect 点此登录")) << output();
    lowerHalf->removeFromSuperview();

    bool backdropTapped = false;
    auto backdrop = std::make_shared<ui::TapView>(win->bounds());
    backdrop->setTag(77);
    backdrop->setTapAction([&backdropTapped] { backdropTapped = true; });
    win->addSubview(backdrop);
    for (const char* line : {"tap 发现", "press 发现"}) {
        EXPECT_FALSE(run(line)) << line;
        EXPECT_NE(
            output().find("error: \"发现\" is covered by TapView #77 (0,0 320x568), which a finger there "
                          "touches instead\n"),
            std::string::npos)
            << line << "\n"
            << output();
    }
    EXPECT_FALSE(backdropTapped);
    ASSERT_TRUE(run("expect 点此登录")) << output();
}

// A tap on a caption that takes no taps fails, with a note when press reaches what it names (the
// button above the caption); a lone text that press reaches nothing from gets no note.
TEST_F(ShellCommandsTest, ATapOnACaptionPointsToPressWhenPressReachesAControl) {
    auto lone = ui::Label::make(ui::Rect(10, 20, 200, 20), "无处可按");
    window()->addSubview(lone);
    EXPECT_FALSE(run("tap 无处可按"));
    EXPECT_EQ(output(), "error: \"无处可按\" took no tap\n");
    lone->removeFromSuperview();

    ASSERT_TRUE(run("press intro1@2x.png")) << output();
    ASSERT_TRUE(run("tap 我的")) << output();
    EXPECT_FALSE(run("tap 我的课程"));
    EXPECT_EQ(output().rfind("error: \"我的课程\" took no tap\n"
                             "note: \"我的课程\" takes no taps; press 我的课程 reaches Button (",
                             0),
              0u)
        << output();
    ASSERT_TRUE(run("press 我的课程")) << output();
    EXPECT_TRUE(run("expect 登录")) << output();
}

// wangfang has no picture of her own: the sign-in reply gives her avatar as null, the profile reply as
// "". Signed in, through 设置 and back, and after a relaunch, the mine tab shows the default avatar, and
// so does the hub.
TEST_F(ShellCommandsTest, AStudentWithoutAnAvatarKeepsTheDefaultOneThroughTheHubAndARelaunch) {
    const std::string avatar = server().baseUrl() + "images/avatar/default.png";
    const auto mineAvatar = [&]() -> std::string {
        auto mine = std::dynamic_pointer_cast<UserInfoViewController>(window()->visibleViewController());
        if (!mine || !mine->headPortraitBtn()) return "(no mine tab)";
        auto picture = mine->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal);
        if (!picture) return "(no picture)";
        const auto& bytes = picture->encodedBytes();
        return picture->name() + (bytes && !bytes->empty() ? "" : " (no bytes)");
    };
    for (const char* line : {"press intro1@2x.png", "tap 我的", "tap 点此登录", "tap 手机号/用户名",
                             "type wangfang", "tap 密码", "type wf888888", "tap 登录", "wait 1"})
        ASSERT_TRUE(run(line)) << line << ": " << output();
    EXPECT_EQ(mineAvatar(), avatar) << "signed in";

    for (const char* line : {"press set.png", "wait 1"})
        ASSERT_TRUE(run(line)) << line << ": " << output();
    auto hub = std::dynamic_pointer_cast<PersonMainController>(window()->visibleViewController());
    ASSERT_TRUE(hub);
    auto picture = hub->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal);
    EXPECT_TRUE(picture && picture->hasPixels()) << "the hub shows the default avatar";
    hub.reset();
    picture.reset();

    ASSERT_TRUE(run("back")) << output();
    EXPECT_EQ(mineAvatar(), avatar) << "back from the hub";
    ASSERT_TRUE(run("relaunch")) << output();
    ASSERT_TRUE(run("tap 我的")) << output();
    EXPECT_EQ(mineAvatar(), avatar) << "after a relaunch";
}

// The player hides its controls, its back arrow among them, on the tenth tick: `back` then fails with a
// note that a tap on the screen shows them, and after that tap it goes back.
TEST_F(ShellCommandsTest, BackOverAPlayerWithHiddenControlsPointsToATapOnTheScreen) {
    auto below = window()->visibleViewController();
    ASSERT_TRUE(below && below->navigationController());
    auto player = std::make_shared<DWCustomPlayerViewController>();
    player->setTitleStr("第二节 全球金融体系");
    player->setVideoId("8F3A1C2B7D6E4F5098A1B2C3D4E5F602");
    below->navigationController()->pushViewController(player, false);
    settle();
    advance(10);
    ASSERT_TRUE(player->hiddenAll());
    EXPECT_FALSE(run("back"));
    EXPECT_EQ(output(), "error: the screen DWCustomPlayerViewController shows no back arrow\n"
                        "note: its back arrow is hidden with its controls; tap the screen to show them "
                        "(tap @160,284), then back\n");
    ASSERT_TRUE(run("tap @160,284")) << output();
    EXPECT_FALSE(player->hiddenAll());
    ASSERT_TRUE(run("back")) << output();
    advance(0.2);
    EXPECT_EQ(window()->visibleViewController(), below);
}

// Ctrl-C lands while the discovery tab still waits for its news list, and the shell ends: the tab
// goes with the application. (The list's connection holds the tab as its delegate while it runs, and
// the tab holds the connection: the two would keep each other past the end, which the sanitized
// build's leak check reports.)
TEST_F(ShellCommandsTest, CtrlCWhileTheNewsListIsAwaitedLeavesNoScreenBehind) {
    injectFault("NewsWebService.asmx/SetNews", server::Fault::delay(30));
    ASSERT_TRUE(m_shell->executeLine("press intro1@2x.png")) << output();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() == 1; }, 10));
    const std::weak_ptr<ui::ViewController> tab = window()->visibleViewController();
    ASSERT_EQ(tab.lock()->className(), "FoundViewController");

    shell::Interruption::press();
    std::istringstream script("screen\n");
    EXPECT_EQ(m_shell->runScript(script), shell::Shell::kInterruptedStatus) << output();
    m_shell.reset();
    m_host.reset();
    EXPECT_TRUE(tab.expired()) << "the discovery tab outlived the application";
}

} // namespace
