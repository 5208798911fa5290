// The shell as a person meets it: what it prints of what was typed, and Ctrl-C.
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "shell/AppHost.h"
#include "shell/CommandReader.h"
#include "shell/Interruption.h"
#include "shell/LineReader.h"
#include "shell/Shell.h"
#include "tests/shell/ShellProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndCutsLongTextsInTheMiddle) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"tap 完  成", "tap 完  成"},
        // A tab would move the cursor on; the characters that reorder a line would print the rest of
        // it backwards or out of place.
        {"完\t成", "完\\x09成"},
        {"孙\u202E七", "孙\\xE2\\x80\\xAE七"},
        {"\u2066a\u2069\u200F", "\\xE2\\x81\\xA6a\\xE2\\x81\\xA9\\xE2\\x80\\x8F"},
        {"\x1B[31mred\x07", "\\x1B[31mred\\x07"},
        {"a\x7F\x01", "a\\x7F\\x01"},
        // The second set of control characters (here the one that starts a terminal's commands).
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B2J"},
        {"\xFF\xFE\xC0\xAF", "\\xFF\\xFE\\xC0\\xAF"},
        // A character cut short by the end of the text; an overlong form and a surrogate.
        {"中\xE6\x96", "中\\xE6\\x96"},
        {"\xE0\x80\xAF\xED\xA0\x80", "\\xE0\\x80\\xAF\\xED\\xA0\\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::printable(c.text), c.shown) << c.text;

    const std::string shown = shell::printable(std::string(1000, 'a') + "end", 240);
    EXPECT_EQ(shown, std::string(160, 'a') + "…(763 bytes left out)…" + std::string(77, 'a') + "end");
    // A cut never splits a character.
    std::string chinese = "a";
    for (int i = 0; i < 300; ++i)
        chinese += "中";
    const std::string cut = shell::printable(chinese, 100);
    EXPECT_EQ(cut.find("\\x"), std::string::npos) << cut;
    EXPECT_NE(cut.find("…(804 bytes left out)…"), std::string::npos) << cut;
}

// A shell whose application is never launched: enough for what a line does before it reaches it.
class BareShell : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().setClock(std::make_shared<core::ManualClock>());
        shell::Interruption::take();
    }
    void TearDown() override {
        shell::Interruption::take();
        core::RunLoop::main().setClock(std::make_shared<core::ManualClock>());
    }
    int runScript(const std::string& text) {
        std::istringstream script(text);
        return m_shell.runScript(script);
    }

    shell::AppHost m_host{shell::ShellOptions{}};
    std::ostringstream m_out;
    shell::Shell m_shell{m_host, m_out};
};

// A line of junk, or of two megabytes, is echoed once and quoted in its error, each time escaped and
// cut, never whole.
TEST_F(BareShell, ALongOrJunkLineIsEchoedCutAndEscaped) {
    const std::string huge = "expect " + std::string(2'000'000, 'x');
    EXPECT_EQ(runScript(huge + "\n"), 1);
    EXPECT_LT(m_out.str().size(), 2000u);
    EXPECT_NE(m_out.str().find("> expect xxx"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("bytes left out)…xxx"), m_out.str().rfind("bytes left out)…xxx"))
        << m_out.str();
    EXPECT_NE(m_out.str().find("xxx\" is not on the screen\n"), std::string::npos) << m_out.str();

    m_out.str("");
    EXPECT_EQ(runScript("help\n\x1B]0;title\x07junk\xFF\n"), 1);
    EXPECT_NE(
        m_out.str().find("> \\x1B]0;title\\x07junk\\xFF\n"
                         "error: unknown command: \\x1B]0;title\\x07junk\\xFF (help lists the commands)\n"
                         "script stopped at line 2\n"),
        std::string::npos)
        << m_out.str();
}

// Each line of a script is echoed, and quoted in its error, with nothing a terminal would act on.
TEST_F(BareShell, TheEchoOfALineEscapesWhatATerminalWouldActOn) {
    const struct {
        std::string typed;
        std::string shown;
    } cases[] = {
        {"\x1B]0;X\x07\x1B[2J孙", "\\x1B]0;X\\x07\\x1B[2J孙"},
        {"\xC2\x9B"
         "2J孙",
         "\\xC2\\x9B2J孙"},
        {"孙\u202E七", "孙\\xE2\\x80\\xAE七"},
        {"孙\t七", "孙\\x09七"},
    };
    for (const auto& c : cases) {
        m_out.str("");
        EXPECT_EQ(runScript("expect " + c.typed + "\n"), 1);
        const std::string out = m_out.str();
        EXPECT_NE(out.find("> expect " + c.shown + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("error: \"" + c.shown + "\" is not on the screen\n"), std::string::npos) << out;
        EXPECT_EQ(out.find_first_of("\x1B\x07\t"), std::string::npos) << out;
        EXPECT_EQ(out.find("\u202E"), std::string::npos) << out;
    }
}

// A wait of more than a day is a slip, refused at once rather than spun through.
TEST_F(BareShell, AWaitPastADayIsRefused) {
    EXPECT_EQ(runScript("wait 99999999999999999999\n"), 1);
    EXPECT_NE(m_out.str().find("error: wait takes 0 to 86400 seconds\nscript stopped at line 1\n"),
              std::string::npos)
        << m_out.str();
}

// Ctrl-C stops a wait of real seconds at the prompt, and a script before its next command.
TEST_F(BareShell, CtrlCStopsTheCommandThatWaitsAndTheScript) {
    core::RunLoop::main().setClock(std::make_shared<core::RealClock>());
    shell::Interruption::press();
    EXPECT_FALSE(m_shell.executeLine("wait 86400"));
    EXPECT_EQ(m_out.str(), "error: stopped by Ctrl-C\n");

    m_out.str("");
    EXPECT_EQ(runScript("help\nhelp\n"), shell::Shell::kInterruptedStatus);
    const std::string out = m_out.str();
    EXPECT_EQ(out.find("> help"), out.rfind("> help")) << "one help only";
    EXPECT_NE(out.find("script stopped by Ctrl-C at line 1\n"), std::string::npos) << out;
}

// A request manager that is not there: the error names those that are, for the next try.
TEST_F(BareShell, CallToAManagerThatIsNotThereNamesThoseThatAre) {
    EXPECT_FALSE(m_shell.executeLine("call StudentWebService CheckLoginTwo zhangsan 123456"));
    EXPECT_EQ(m_out.str(), "error: no request manager StudentWebService (the managers: VTHTTPManager, "
                           "TKHTTPManager, HMHTTPManager, PersonalHttpRequest, ShoppingHTTPRequest, "
                           "ShopMallHTTPRequest, LivingHTTPRequest)\n");
}

// A press that lands just before the read, after the last look at the presses, still ends it; the
// line waiting in the input is read next.
TEST(LineReading, APressMadeBeforeTheReadEndsItAndTheLineWaitsForTheNext) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int input = ::dup(STDIN_FILENO);
    ::dup2(pipeFds[0], STDIN_FILENO);
    ::close(pipeFds[0]);
    EXPECT_EQ(::write(pipeFds[1], "screen\n", 7), 7);
    ::close(pipeFds[1]);
    shell::Interruption::take();
    shell::LineReader lines(false);
    shell::Interruption::press();
    const auto pressed = lines.readLine("veltaro> ");
    shell::Interruption::take();
    const auto next = lines.readLine("veltaro> ");
    const auto last = lines.readLine("veltaro> ");
    ::dup2(input, STDIN_FILENO);
    ::close(input);

    using Kind = shell::LineReader::Read::Kind;
    EXPECT_EQ(pressed.kind, Kind::Interrupted);
    EXPECT_EQ(next.kind, Kind::Line);
    EXPECT_EQ(next.line, "screen");
    EXPECT_EQ(last.kind, Kind::End);
}

// A script that cannot be read is named with the reason.
TEST(Prompt, AScriptThatCannotBeReadIsSaidWhy) {
    shelltest::TemporaryFolder folder;
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.path() + "/missing.vsh",
         "veltaro: the script " + folder.path() + "/missing.vsh does not exist\n"},
        {folder.path(), "veltaro: cannot read " + folder.path() + ": it is a folder, not a script\n"},
    };
    for (const auto& c : cases) {
        shelltest::ShellProcess veltaro;
        std::string why;
        if (!veltaro.start({"--script", c.path}, false, why)) GTEST_SKIP() << why;
        EXPECT_EQ(veltaro.waitForExit(), 2) << c.path;
        EXPECT_EQ(veltaro.output(), c.message);
    }
}

// A path given at the start that cannot be used is named escaped, as an option's error is: a name
// holding a terminal's escape sequences (here one that clears the screen and one that retitles the
// window) never reaches the terminal raw.
TEST(Prompt, AStartUpErrorShowsThePathEscaped) {
    shelltest::TemporaryFolder folder;
    const std::string file = folder.path() + "/file";
    std::ofstream(file) << "screen\n";
    const std::string junk = "\x1B[2J\x1B]0;owned\x07";
    const std::string shown = "\\x1B[2J\\x1B]0;owned\\x07";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--script", folder.path() + "/" + junk},
         "veltaro: the script " + folder.path() + "/" + shown + " does not exist\n"},
        // A folder cannot be made inside a file.
        {{"--home", file + "/" + junk}, "veltaro: cannot make the home " + file + "/" + shown + ": "},
        {{"--script", file, "--shots", file + "/" + junk},
         "veltaro: cannot make the folder " + file + "/" + shown + "\n"},
        {{"--merchant-key", folder.path() + "/" + junk},
         "veltaro: --merchant-key: " + folder.path() + "/" + shown + " cannot be read\n"},
    };
    for (const auto& c : cases) {
        shelltest::ShellProcess veltaro;
        std::string why;
        if (!veltaro.start(c.arguments, false, why)) GTEST_SKIP() << why;
        veltaro.closeInput();
        EXPECT_EQ(veltaro.waitForExit(), 2) << c.arguments[0] << "\n" << veltaro.output();
        EXPECT_NE(veltaro.output().find(c.message), std::string::npos) << veltaro.output();
        EXPECT_EQ(veltaro.output().find('\x1B'), std::string::npos) << c.arguments[0];
    }
}

// The line that says a kept home's merchant key is damaged names the home escaped too: the home's path
// was given, and holds here the sequence that retitles the window.
TEST(Prompt, ADamagedMerchantKeyIsNamedEscaped) {
    shelltest::TemporaryFolder folder;
    const std::string home = folder.path() + "/\x1B]0;owned\x07";
    std::filesystem::create_directories(home);
    std::ofstream(home + "/merchant-key.pem") << "no key\n";
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!veltaro.start({"--home", home}, false, why)) GTEST_SKIP() << why;
    veltaro.closeInput();
    EXPECT_EQ(veltaro.waitForExit(), 0) << veltaro.output();
    EXPECT_NE(veltaro.output().find("veltaro: " + folder.path() +
                                    "/\\x1B]0;owned\\x07/merchant-key.pem holds no merchant key"),
              std::string::npos)
        << veltaro.output();
    EXPECT_EQ(veltaro.output().find('\x1B'), std::string::npos) << veltaro.output();
}

// Through pipes, as a program drives the shell: each answer comes before the next line is sent.
TEST(Prompt, AnAnswerComesThroughAPipeBeforeTheInputEnds) {
    shelltest::TemporaryFolder home;
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!veltaro.start({"--home", home.path()}, false, why)) GTEST_SKIP() << why;
    veltaro.write("defaults piped\n");
    EXPECT_TRUE(veltaro.waitFor("piped=")) << veltaro.output();
    veltaro.closeInput();
    EXPECT_EQ(veltaro.waitForExit(), 0) << veltaro.output();
}

// An address that is no web address ends the start at once, as the other malformed options do.
TEST(Prompt, AServerAddressThatIsNoWebAddressIsRefused) {
    const struct {
        const char* option;
        const char* value;
    } cases[] = {
        {"--base-url", "nothttp"},
        {"--base-url", "ftp://example.com/"},
        {"--base-url", "http://"},
        {"--site-url", "file:///etc/passwd"},
        // An IPv6 host without its closing bracket.
        {"--base-url", "https://[::1"},
    };
    for (const auto& c : cases) {
        shelltest::ShellProcess veltaro;
        std::string why;
        if (!veltaro.start({c.option, c.value}, false, why)) GTEST_SKIP() << why;
        veltaro.closeInput();
        EXPECT_EQ(veltaro.waitForExit(), 2) << c.option << " " << c.value << "\n" << veltaro.output();
        EXPECT_EQ(veltaro.output().rfind(std::string("veltaro: ") + c.option +
                                             " takes an http:// or https:// address, not \"" + c.value +
                                             "\"\nusage: ",
                                         0),
                  0u)
            << veltaro.output();
    }
}

// At a terminal: Ctrl-C stops the running command, drops a half-typed line, and twice in a row ends
// the shell as quit does (the application resigns and writes its lists into the home given).
TEST(Prompt, CtrlCStopsACommandDropsALineAndTwiceEndsTheShellAsQuitDoes) {
    shelltest::TemporaryFolder home;
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!veltaro.start({"--home", home.path()}, true, why)) GTEST_SKIP() << why;
    ASSERT_TRUE(veltaro.waitFor("veltaro> ")) << veltaro.output();
    ASSERT_TRUE(veltaro.waitForKeys()) << veltaro.output();
    veltaro.write("wait 86400\r");
    ASSERT_TRUE(veltaro.waitFor("wait 86400")) << veltaro.output();
    ASSERT_TRUE(veltaro.waitFor("\n")) << veltaro.output();
    veltaro.write("\x03");
    ASSERT_TRUE(veltaro.waitFor("error: stopped by Ctrl-C")) << veltaro.output();
    ASSERT_TRUE(veltaro.waitFor(shell::CommandReader::kAgainEnds)) << veltaro.output();
    ASSERT_TRUE(veltaro.waitFor("veltaro> ")) << veltaro.output();

    // A command between: the next Ctrl-C is a first one again.
    veltaro.write("screen\r");
    ASSERT_TRUE(veltaro.waitFor("WelcomeViewController")) << veltaro.output();
    ASSERT_TRUE(veltaro.waitFor("veltaro> ")) << veltaro.output();
    ASSERT_TRUE(veltaro.waitForKeys()) << veltaro.output();
    veltaro.write("half typed");
    ASSERT_TRUE(veltaro.waitFor("half typed")) << veltaro.output();
    veltaro.write("\x03");
    ASSERT_TRUE(veltaro.waitFor(shell::CommandReader::kAgainEnds)) << veltaro.output();
    ASSERT_TRUE(veltaro.waitFor("veltaro> ")) << veltaro.output();
    veltaro.write("screen\r");
    ASSERT_TRUE(veltaro.waitFor("WelcomeViewController")) << veltaro.output();
    EXPECT_EQ(veltaro.output().find("unknown command"), std::string::npos) << veltaro.output();
    ASSERT_TRUE(veltaro.waitFor("veltaro> ")) << veltaro.output();

    veltaro.write("\x03");
    ASSERT_TRUE(veltaro.waitFor(shell::CommandReader::kAgainEnds)) << veltaro.output();
    veltaro.write("\x03");
    EXPECT_EQ(veltaro.waitForExit(), 0) << veltaro.output();
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(home.path()) / "Documents" / "downloadingItems.plist"));
}

} // namespace
