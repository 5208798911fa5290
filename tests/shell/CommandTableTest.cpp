/*
 * Checks the shell's command table, whose entries hold a command's name, usage, help and parser. A
 * line goes through parseError: parseCommandLine splits it, the table finds the entry, and the
 * entry's parse fills an Arguments or returns a message. The tests pin those messages, the fields
 * left in Arguments, the help text, and the grammar page in the docs, which is compared with what
 * the table generates.
 */
#include "shell/CommandTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using shell::Arguments;
using shell::CommandTable;

// Parses the argument of a command line with its entry; the parser's message, or "" when it took it.
std::string parseError(const std::string& line, Arguments& arguments) {
    auto command = shell::parseCommandLine(line);
    // The answers in brackets match no expected message, so a line without a command or an entry
    // fails its case instead of passing as accepted.
    if (!command) return "(no command)";
    const auto& table = CommandTable::shared();
    const shell::CommandEntry* entry = table.find(command->name);
    std::string argument = command->argument;
    // Some names are two words. For "server fault A.asmx/B delay" the name server has no entry, so
    // the next word is joined on and server fault is found, leaving "A.asmx/B delay" as the
    // argument. For "server clear" no blank follows, and the argument becomes empty. The single
    // word is tried first, so an entry named server would hide both.
    if (!entry) {
        auto blank = argument.find(' ');
        entry = table.find(command->name + " " + argument.substr(0, blank));
        argument = blank == std::string::npos ? "" : argument.substr(blank + 1);
    }
    if (!entry) return "(no entry)";
    arguments.text = argument;
    return entry->parse(argument, arguments).value_or("");
}

TEST(CommandTable, EveryCommandReadsItsGoodFormsAndExplainsItsBadOnes) {
    struct Case {
        const char* line;
        const char* error; // "" when the line is of the command's form
    };
    // The upper limit counts as inside: 86400 seconds pass, 86400.5 do not. inf gets the range
    // message, 2s the one for no number. "press 2" looks for the name 2, since a number is a count
    // only with a name after it. A day for wheel needs its full shape, so 2031-2-3 gets the usage
    // message, while month 13 and a day past the month's end have messages of their own, February
    // having 29 days in 2024 and 28 in 2031.
    const Case cases[] = {
        {"screen whatever", ""},
        {"tap 发现", ""},
        {"tap", "tap needs a text, #TAG or @X,Y"},
        {"tap @1,x", "tap @X,Y needs two numbers"},
        {"tap #12345678901", "no visible view with tag 12345678901"},
        {"tap @nan,nan", "tap @X,Y needs two numbers"},
        {"tap @1e999,10", "tap @X,Y needs two numbers"},
        {"press 开始学习", ""},
        {"press 2 开始学习", ""},
        {"press 2", ""},
        {"press 0 开始学习", "press counts from 1: press [N] NAME"},
        {"press", "press needs a title, text or image name: press [N] NAME"},
        {"waitfor 距离开始 30", ""},
        {"waitfor", "waitfor needs a text: waitfor TEXT [SECONDS]"},
        {"waitfor 剩余 -1", "the seconds to wait cannot be negative"},
        {"waitfor 剩余 86400", ""},
        {"waitfor 剩余 86401", "waitfor takes 0 to 86400 seconds"},
        {"wait 1.5", ""},
        {"wait", "wait needs a number of seconds"},
        {"wait 86400", ""},
        {"wait 86400.5", "wait takes 0 to 86400 seconds"},
        {"wait 99999999999999999999", "wait takes 0 to 86400 seconds"},
        {"wait -5", "the seconds to wait cannot be negative"},
        {"wait inf", "wait takes 0 to 86400 seconds"},
        {"wait 2s", "wait needs a number of seconds"},
        {"erase", ""},
        {"erase 3", ""},
        {"erase 0", "erase takes a number of presses, 1 or more"},
        {"erase all", "erase takes a number of presses, 1 or more"},
        {"drag 10,20 30,40", ""},
        {"drag 10,20", "drag needs X1,Y1 X2,Y2"},
        {"drag 10,20 inf,40", "drag needs X1,Y1 X2,Y2"},
        {"keyboard zh-Hans", ""},
        {"keyboard xx", "keyboard takes en-US, zh-Hans or ja-JP"},
        {"pay 6001", ""},
        {"pay hold", ""},
        {"pay abc", "pay takes a result code, digits only (9000 paid, 6001 cancelled, ...), or hold"},
        {"pay -5", "pay takes a result code, digits only (9000 paid, 6001 cancelled, ...), or hold"},
        {"pay 9000 6001", "pay takes a result code, digits only (9000 paid, 6001 cancelled, ...), or hold"},
        {"pull down", ""},
        {"pull left", "pull needs down or up"},
        {"net cellular", ""},
        {"net 5g", "net takes wifi, cellular or none"},
        {"share cancel", ""},
        {"share maybe", "share takes ok, fail or cancel"},
        {"social qq uid=1 name=小明", ""},
        {"social wechat uid=1", "social takes qq or weibo"},
        {"social qq uid", "social takes key=value pairs, not \"uid\""},
        {"expect", "expect needs a text"},
        {"defaults", "defaults needs a key"},
        {"openurl", "openurl needs a URL"},
        {"link", "link needs the text of a link"},
        {"served", "served needs a method path"},
        {"call VTHTTPManager GetStateshowHud", ""},
        {"call VTHTTPManager", "call needs MANAGER OPERATION ARG…"},
        {"server fault A.asmx/B http_500 sticky", ""},
        {"server fault A.asmx/B",
         "server fault needs a method path and a kind: server fault PATH KIND [sticky]"},
        {"server fault A.asmx/B http_500 forever", "server fault takes only \"sticky\" after the kind"},
        {"server clear", ""},
        {"server clear A.asmx/B", ""},
        {"server clear A B", "server clear takes one method path at most"},
        {"wheel 0", ""},
        {"wheel 1998-03-15", ""},
        {"wheel -1", "wheel needs a row (0, 1, …) or a day yyyy-MM-dd"},
        {"wheel 2031-02-30", "2031-02-30 does not exist: February 2031 has 28 days"},
        {"wheel 2024-02-30", "2024-02-30 does not exist: February 2024 has 29 days"},
        {"wheel 2031-13-01", "2031-13-01 does not exist: the months are 01 to 12"},
        {"wheel 2031-2-3", "wheel needs a row (0, 1, …) or a day yyyy-MM-dd"},
        {"wheel", "wheel needs a row (0, 1, …) or a day yyyy-MM-dd"},
    };
    for (const auto& c : cases) {
        Arguments arguments;
        EXPECT_EQ(parseError(c.line, arguments), c.error) << c.line;
    }

    // The text searched for ends after the first kind, so kinds added after delay do not break the
    // check.
    Arguments fault;
    EXPECT_NE(
        parseError("server fault A.asmx/B nulls", fault).find("no fault kind \"nulls\" (the kinds: delay, "),
        std::string::npos);
}

TEST(CommandTable, ArgumentsCarryWhatTheHandlersRead) {
    Arguments press;
    ASSERT_EQ(parseError("press 2  开始 学习 ", press), "");
    EXPECT_EQ(press.number, 2);
    EXPECT_EQ(press.name, "开始 学习");
    Arguments single;
    // Alone, 2 is the name, and the count falls back to 1.
    ASSERT_EQ(parseError("press 2", single), "");
    EXPECT_EQ(single.number, 1);
    EXPECT_EQ(single.name, "2");

    Arguments waitfor;
    // The last word is the seconds when it is a number and some text stands before it; 2019 alone,
    // below, is the text, with 60 seconds by default.
    ASSERT_EQ(parseError("waitfor 距离 开始 2.5", waitfor), "");
    EXPECT_EQ(waitfor.name, "距离 开始");
    EXPECT_EQ(waitfor.seconds, 2.5);
    Arguments number;
    ASSERT_EQ(parseError("waitfor 2019", number), "");
    EXPECT_EQ(number.name, "2019");
    EXPECT_EQ(number.seconds, 60);

    Arguments tag;
    ASSERT_EQ(parseError("tap #224", tag), "");
    EXPECT_EQ(tag.number, 224);
    Arguments text;
    // A tag needs digits alone after the #; otherwise the # belongs to the text and number stays
    // unset.
    ASSERT_EQ(parseError("tap #2a", text), "");
    EXPECT_EQ(text.name, "#2a");
    EXPECT_FALSE(text.number);

    Arguments fault;
    ASSERT_EQ(parseError("server fault A.asmx/B delay sticky", fault), "");
    EXPECT_EQ(fault.name, "A.asmx/B");
    EXPECT_EQ(fault.words, std::vector<std::string>{"delay"});
    EXPECT_TRUE(fault.flag);

    Arguments typed;
    ASSERT_EQ(parseError("type  a#b ", typed), "");
    EXPECT_EQ(typed.name, " a#b ");
}

TEST(CommandTable, HelpListsEveryCommandOnce) {
    const auto& table = CommandTable::shared();
    const std::string help = table.helpText();
    for (const auto& entry : table.entries()) {
        EXPECT_FALSE(entry.usage.empty() || entry.help.empty()) << entry.name;
        // Searching with rfind from position 0 looks at the start alone, so the usage has to begin
        // with the name.
        EXPECT_EQ(entry.usage.rfind(entry.name, 0), 0u) << entry.usage;
        EXPECT_NE(help.find(entry.usage), std::string::npos) << entry.name;
    }
    // The loop above cannot notice a command that has gone from the table, so these are asked for
    // by name.
    for (const char* name :
         {"press", "waitfor", "erase", "server fault", "server clear", "tap", "call", "quit"})
        EXPECT_TRUE(table.find(name)) << name;
}

// The grammar page of the docs is the table's: when a command changes, the page must follow.
TEST(CommandTable, GrammarPageMatchesTheTable) {
    const std::filesystem::path page = std::filesystem::path(VELTARO_SOURCE_DIR) / "docs" / "shell.md";
    std::ifstream in(page);
    std::stringstream text;
    // A page that is missing reads as empty text and so counts as different.
    text << in.rdbuf();
    const std::string expected = CommandTable::shared().grammarPage();
    if (text.str() != expected) {
        const auto fresh = std::filesystem::current_path() / "shell.md";
        // The page in the docs is left as it is; the new one lands in the test's working
        // directory. The stream is a temporary, closed when this statement ends, so the file is
        // complete before the failure names it.
        std::ofstream(fresh) << expected;
        ADD_FAILURE() << page << " differs from the command table; the page as it should read is in "
                      << fresh;
    }
}

} // namespace
