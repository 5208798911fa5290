/*
 * Checks how the shell reads text: a script line becomes a command name and its argument, a call's
 * argument becomes words, X,Y becomes a point, and the process's own options become settings. The
 * functions are called directly, with no shell running. A command or point that cannot be read
 * comes back empty, while the options report trouble as a message, which is empty when they were
 * taken.
 */
#include "shell/CommandParser.h"
#include "shell/ShellOptions.h"

#include <gtest/gtest.h>

using shell::parseCommandLine;

TEST(CommandParser, KeepsTheGrammarScriptsDependOn) {
    struct Case {
        const char* line;
        const char* name; // nullptr: no command
        const char* argument;
    };
    // A # opens a comment when it is the first thing after leading blanks, so a#b keeps its own.
    // tap trims its argument; type loses just the one blank after its name, so two blanks leave
    // one in front, and the trailing ones stay. Line ends, \r alone or \r\n, are dropped.
    const Case cases[] = {
        {"", nullptr, ""},
        {"   \t", nullptr, ""},
        {"# a comment", nullptr, ""},
        {"  # indented comment", nullptr, ""},
        {"tap   发现  ", "tap", "发现"},
        {"tap a#b", "tap", "a#b"},
        {"type  'quoted' #kept  ", "type", " 'quoted' #kept  "},
        {"type", "type", ""},
        {"screen\r", "screen", ""},
        {"alert 关闭程序\r\n", "alert", "关闭程序"},
        {"defaults access_token", "defaults", "access_token"},
    };
    for (const auto& c : cases) {
        auto command = parseCommandLine(c.line);
        if (!c.name) {
            EXPECT_FALSE(command) << c.line;
            continue;
        }
        ASSERT_TRUE(command) << c.line;
        EXPECT_EQ(command->name, c.name) << c.line;
        EXPECT_EQ(command->argument, c.argument) << c.line;
    }
}

TEST(CommandParser, SplitsCallArgumentsIntoAbsentQuotedAndLiteralWords) {
    using core::OptText;
    // A lone - means absent, which differs from '' for an empty text. Quotes count around a whole
    // word: x'y keeps its quote, 'it's' loses the outer pair, and a single ' stands for itself.
    EXPECT_EQ(shell::splitCallArguments("abc - 'two words' '' x'y 'it's' '"),
              (std::vector<OptText>{"abc", std::nullopt, "two words", "", "x'y", "it's", "'"}));
    EXPECT_EQ(shell::splitCallArguments("  'open"), (std::vector<OptText>{"'open"}));
    EXPECT_TRUE(shell::splitCallArguments("   ").empty());
}

TEST(CommandParser, ReadsPointsAndOptions) {
    auto point = shell::parsePoint("160,507.5");
    ASSERT_TRUE(point);
    EXPECT_EQ(point->second, 507.5);
    EXPECT_FALSE(shell::parsePoint("160"));
    EXPECT_FALSE(shell::parsePoint("a,1"));

    auto parsed = shell::parseShellOptions({"--screen", "375x667", "--home", "/tmp/h", "--script", "s.vsh"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.screenWidth, 375);
    EXPECT_EQ(parsed.options.screenHeight, 667);
    EXPECT_EQ(parsed.options.home.value_or(""), "/tmp/h");
    EXPECT_EQ(shell::parseShellOptions({"--screen", "2048x2048"}).error, "");
    EXPECT_EQ(shell::parseShellOptions({"--screen", "99999x99999"}).error,
              "--screen takes WIDTHxHEIGHT in points, each from 1 to 2048, e.g. 320x568");
    // The screen rows include 0 and 2049, just outside the limits, and inf and nan, which common
    // number readers accept. The first element spells out its type so that the type of the list
    // can be deduced.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--screen", "0x568"},
                                         {"--screen", "wide"},
                                         {"--screen", "320x2049"},
                                         {"--screen", "infx568"},
                                         {"--screen", "nanx568"},
                                         {"--home"},
                                         {"--bogus"},
                                         {"--base-url", "http://x/", "--last-version", "2"}})
        EXPECT_NE(shell::parseShellOptions(bad).error, "") << bad[0];
}

// The web services' and the site's addresses: a scheme of the web, a host that is a name, an IPv4
// address or an IPv6 address in brackets, a port from 1 to 65535, then a path.
TEST(CommandParser, TakesOnlyWholeWebAddressesForTheServers) {
    // Ports 0 and 65536 lie just outside the range, and the twenty-digit one overflows 64 bits. A
    // host of digits and dots that is no IPv4 address, such as 1.2.3, is not taken as a name
    // either.
    const struct {
        const char* address;
        bool taken;
    } cases[] = {
        {"http://127.0.0.1:18080/", true},
        {"HTTPS://school.example.com", true},
        {"http://localhost:1/App.asmx?x=1#top", true},
        {"https://[::1]:65535/", true},
        {"http://[2001:db8::8]/path", true},
        {"http://my_host-2.lan/", true},
        {"https://[::1", false},
        {"https://[::1/", false},
        {"https://[not-an-address]/", false},
        {"https://[::1]x/", false},
        {"https://[::1]:/", false},
        {"http://::1/", false},
        {"http://host:0/", false},
        {"http://host:65536/", false},
        {"http://host:99999999999999999999/", false},
        {"http://host:/", false},
        {"http://host:80x/", false},
        {"http://999.1.1.1/", false},
        {"http://1.2.3/", false},
        {"http://-host/", false},
        {"http://a..b/", false},
        {"http://user@host/", false},
        {"http:///path", false},
        {"http://host name/", false},
        {"http://host/\x1B[2J", false},
        {"ftp://host/", false},
    };
    for (const auto& c : cases)
        for (const char* option : {"--base-url", "--site-url"}) {
            const auto parsed = shell::parseShellOptions({option, c.address});
            EXPECT_EQ(parsed.error.empty(), c.taken) << option << " " << c.address << ": " << parsed.error;
        }
}
