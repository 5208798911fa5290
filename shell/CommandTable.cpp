/*
 * Keeps the shell's commands in one vector sorted by name, and answers lookups, the lines of
 * `help` and the grammar page from it. Registration objects in other source files reach add
 * through shared while static objects are being built, in no fixed order between files, so add
 * puts each entry at its sorted place. The binary search in find relies on that order, and
 * subcommands, helpText and grammarPage walk the entries in it. Nothing here takes a lock, so the
 * entries have to be in before several threads use the table.
 */
#include "shell/CommandTable.h"

#include "shell/ShellOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace shell {

namespace {

// Display width of a usage line: the ellipsis and other multi-byte characters take one column.
std::size_t columns(const std::string& text) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the bytes
    // whose top two bits are not 10 counts the characters. The ellipsis is E2 80 A6: E2 masks to
    // C0 and is counted, 80 and A6 mask to 80 and are not, which gives 1 where size() gives 3. An
    // empty text gives 0.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// grammarPage puts the first entry's bullet directly after this text, so it has to end with the
// Commands heading and a blank line. The pieces join into one literal with nothing between them:
// each line of the page needs its own line break escape, and a backslash or double quote meant for
// the page has to be escaped too. What is said of commands here is written by hand and does not
// follow the entries, so a command whose behaviour changes needs its sentences here changed as
// well.
constexpr const char* kGrammarIntro =
    "# The veltaro shell: commands and options\n"
    "\n"
    "This page is made from the shell's command table; a test fails when the two differ (the test\n"
    "writes the page as it should read beside its build, to copy here).\n"
    "\n"
    "A script, like the terminal, takes one command a line:\n"
    "\n"
    "- the first word is the command, the rest of the line its argument, trimmed of blanks (spaces\n"
    "  and tabs) at both ends; `type` takes the rest of the line exactly as written, after the one\n"
    "  blank that follows the command word;\n"
    "- a line that is blank, or whose first character other than blanks is `#`, does nothing; a `#`\n"
    "  later on a line is part of the argument (`type a#b` types `a#b`);\n"
    "- a carriage return at the end of a line (a script saved with CRLF) is dropped, and a\n"
    "  byte-order mark at the start of a script is skipped;\n"
    "- `#N` is a view's tag and `@X,Y` a point of the window in points; a text is matched trimmed,\n"
    "  exactly, and when nothing is called that, with the blanks of both left out (`tap 完成` taps\n"
    "  \"完  成\");\n"
    "- `tap TEXT` and `press` act as a finger: a control under another view that takes the touch\n"
    "  (a menu's backdrop) is not tapped through it, and the error names what covers it; a view over\n"
    "  part of a control leaves the rest of it to the finger. A `tap TEXT` on a caption or a picture\n"
    "  that takes no taps fails with a note when `press` reaches what it names (`note: \"我的课程\" takes\n"
    "  no taps; press 我的课程 reaches Button …`). So does `back`: the player hides its controls, its\n"
    "  back arrow with them, ten seconds after it opens and five after a tap, and `back` then fails\n"
    "  with a note to tap the screen first (`tap @160,284`, the middle of the screen, shows them);\n"
    "- `call` arguments are separated by blanks: `-` is an absent argument, a word that begins and\n"
    "  ends with `'` is taken without them (to carry blanks), any other word literally;\n"
    "- in a script every command first lets the application settle; the first command that fails\n"
    "  ends the script with status 1. A button whose action is debounced (it acts 0.2 s after the\n"
    "  tap, as on the phone: the buttons of the sign-in, registration and password screens, the mine\n"
    "  tab's 点此登录 and settings, 开始学习 and 继续学习, a lesson's download button, the player's\n"
    "  buttons and slider) has acted before the script's next line: the script's time runs on to the\n"
    "  action, as `wait` would let it, so `tap 点此登录` then `screen` shows the sign-in. The next\n"
    "  `wait` or `waitfor` counts that time as passed already: `tap 继续学习` then `wait 1` ends one\n"
    "  second after the tap, as it always did. A command that finds nothing while a delayed call is\n"
    "  due within a second lets time run to it and looks again.\n"
    "  Settling waits for requests; for a picture's fetch up to ten seconds from its start, so that\n"
    "  a script's shots show the pictures a host sends within seconds (at the prompt and in the\n"
    "  window only about a second: nobody waits for a picture there, it is drawn when it comes); and\n"
    "  not for a file being downloaded: while one downloads, `wait` and `waitfor` let the script's\n"
    "  time pass no faster than real time. Before the stand-in server's commands (`served`,\n"
    "  `server ...`) the application settles only up to the requests the server holds: those may be\n"
    "  the ones they release or show;\n"
    "- what the shell prints of what was typed or of the application's data (a script's lines,\n"
    "  echoed; errors, which quote what was typed; `screen`, `tree`, `defaults`, `served`, `call`)\n"
    "  has its control bytes (a tab too), the characters that reorder a line (the bidirectional\n"
    "  overrides, embeddings, isolates and marks) and bytes that are no UTF-8 written as `\\xNN`.\n"
    "  An echoed line or an error of more than a few hundred bytes is cut in the middle, where it\n"
    "  says how many bytes were left out;\n"
    "- at the prompt time is real. Ctrl-C stops the command that runs, whatever it waits for\n"
    "  (`wait`, `waitfor`, `call`, the settling after a tap)\n"
    "  or drops the line being typed, and a second Ctrl-C in a row ends the shell as `quit` does:\n"
    "  the application resigns, a home given with `--home` keeps what it wrote, a temporary one is\n"
    "  removed. In a script, Ctrl-C stops a `wait` or `waitfor` at once, and the script before its\n"
    "  next command, with status 130;\n"
    "- with `--window` the commands are read from the standard input too (a terminal's prompt, or a\n"
    "  pipe); the window stays open when that input ends. The keyboard it draws over the bottom of\n"
    "  the screen while a field is edited only shows: a click on it does nothing, and typing goes\n"
    "  through the real keyboard or `type`. While a command waits (`wait 20` typed at the terminal)\n"
    "  the window stays live: it is drawn and takes clicks. When the display goes away (its X server\n"
    "  ends), the window closes, a command that waits stops, and the shell ends as `quit` does, with\n"
    "  status 1. So it does when another program ends the window while the display stays: destroys\n"
    "  it (\"the window was destroyed by another program\") or cuts its connection, as `xkill` does\n"
    "  (\"the display went away\"). A window closed by its close button ends the shell with status 0.\n"
    "\n"
    "## A first session at the prompt\n"
    "\n"
    "`scripts/run` starts the application in a fresh temporary home, so it is a first launch and\n"
    "shows the welcome page. It builds in its clone but runs the program in the folder it was called\n"
    "from, so relative paths (`--script`, `--shots`, `--home`, `--merchant-key`, and the files of\n"
    "`shot` and `pick`) are that folder's. `screen` prints what is on it:\n"
    "\n"
    "    veltaro> screen\n"
    "    WelcomeViewController\n"
    "      button on [intro1@2x.png] (79.5,486 161x42)\n"
    "\n"
    "The enter button is a bare control laid on the page's picture: `press intro1@2x.png` (or\n"
    "`tap @160,507`) enters, and the discovery tab shows. `tap 我的` opens the mine tab, where\n"
    "`press 我的课程` (the caption under the button) asks for the sign-in: `tap 手机号/用户名`,\n"
    "`type zhangsan`, `tap 密码`, `type 123456`, `tap 登录`. A button's picture is its name for\n"
    "`press` (`screen` lists it in brackets).\n"
    "\n"
    "A registration, a password recovery and a change of phone number or e-mail address need the\n"
    "code the stand-in server sent. `server sms` prints every code sent so far, to whom and what for:\n"
    "\n"
    "    veltaro> server sms\n"
    "    sms to 13600001234: 862837 (register)\n"
    "\n"
    "Tap the code field, type the code and go on. A new phone number, signed in: on the mine tab\n"
    "`press set.png`, `tap 联系方式`, `tap 手机号`, `tap 更换手机号`, `press 登陆密码`, `type 123456`,\n"
    "`press 新手机号`, `type 13911112222`, `tap 获取验证码`, `server sms`, `press 验证码`, type the code,\n"
    "`tap 更改`. `--sms-code C` makes every message carry C.\n"
    "\n"
    "## The network and the stand-in server\n"
    "\n"
    "`net none` only tells the application that the network is gone: it shows its notice\n"
    "(\"当前没有网络连接哦!\"), but its requests still reach the stand-in server, so screens still load\n"
    "and downloads go on. `net wifi` and `net cellular` tell it that the network is back. To make the\n"
    "server unreachable, fault what it answers: `server fault PATH dropped_connection sticky` drops\n"
    "every request to PATH (a method's path as `served` takes it, `images/...` for a picture, `/` for\n"
    "the payment notices) until `server clear PATH` (`server clear` lifts every fault), and\n"
    "`server video VID down` makes the video service refuse the video VID, its play information,\n"
    "its media and its download alike, until `server video VID up`.\n"
    "\n"
    "`server fault PATH delay` holds the next request to PATH (every one, with `sticky`) for 30\n"
    "seconds of real time, whatever the script's clock says; then the server answers it as usual.\n"
    "`server clear PATH` (or `server clear`) lets the held requests answer at once. Meanwhile every\n"
    "command first waits up to 10 seconds of real time for the application's requests, then goes on\n"
    "with the held one still on its way: it shows the screen that waits for it (its indicator\n"
    "\"载入中...\", say), and the third command or so after the request was sent finds it answered. To\n"
    "look at a screen while its request is held, fault the path, do what sends the request, look\n"
    "(`screen`, `expect`, `shot`), then `server clear` where the answer is to come.\n"
    "\n"
    "## Pictures of a script\n"
    "\n"
    "`--script FILE --shots DIR` writes a picture after every command that changed the screen,\n"
    "numbered from `001.png`, and lists each in `DIR/shots.txt` with the line of the script and the\n"
    "command after which it was taken, as the script's echo shows it:\n"
    "\n"
    "    001.png after line 1: screen\n"
    "    002.png after line 3: tap @160,507\n"
    "\n"
    "A command that left the screen as it was has no picture; the list is written anew by each run.\n"
    "\n"
    "Each picture is taken once the application has settled again, as before the next command (for\n"
    "the stand-in server's commands, up to the requests it holds), so that it shows what the command\n"
    "led to. Where everything is answered in time, that second settling finds nothing to wait for,\n"
    "and the script runs as it does without `--shots`. A request still on its way after the wait's\n"
    "10 seconds (one held by `server fault PATH delay`, a host that does not answer) is waited for\n"
    "again before each picture, and real time passes: a hold of 30 seconds then ends at an earlier\n"
    "line, and the script can come to another screen with `--shots` than without. While a request is\n"
    "held, each command but the stand-in server's waits those 10 seconds before it runs, and with\n"
    "`--shots` as long again before its picture: the hold's 30 seconds end at about the third command\n"
    "after the one that sent the request without pictures, and at about the second with them. A script\n"
    "that looks at the waiting screen more than once before its `server clear` reads otherwise with\n"
    "pictures.\n"
    "\n"
    "## The window\n"
    "\n"
    "`--window` shows the screen with a panel at its right whose buttons do what the phone's owner\n"
    "does outside the application. Each runs a command, as if typed, and prints what it prints:\n"
    "\n"
    "- 返回 back: `back`, the top screen's back arrow; on a screen without one (a tab's first\n"
    "  screen) or while the player hides its controls, nothing happens and the error is printed;\n"
    "- 后台 resign: `resign`, the application goes to the background, as under a call or the home\n"
    "  button: the playback proxy stops (no lesson plays until it is back), the download lists are\n"
    "  written and the question bank's answer caches deleted; the screen stays as it was;\n"
    "- 前台 activate: `activate`, it comes back: the proxy starts again and the download lists are\n"
    "  put in order;\n"
    "- 重启 relaunch: `relaunch`, the application ends and starts again over the same home: what it\n"
    "  stored stays (the sign-in, the downloads, the server's data), and it opens on its first screen;\n"
    "- WiFi, 蜂窝 cellular and 断网 offline: `net wifi`, `net cellular` and `net none`: the\n"
    "  application is told the network changed and shows its notice; its requests still reach the\n"
    "  stand-in server (see above).\n"
    "\n"
    "## What screen prints\n"
    "\n"
    "The top screen's class, then a line for each thing visible on it, in reading order. Texts and\n"
    "picture names are shown with their control bytes (a line break, an escape sequence typed into a\n"
    "field) written as `\\xNN`, as `tree` shows them too:\n"
    "\n"
    "- `text \"T\"`: a text shown;\n"
    "- `button \"T\" #N`: a button titled T (with its tag, when it has one): `tap T`, `tap #N`;\n"
    "- `button [P]`: a button that shows the picture P, its own or laid inside it: `press P`. A\n"
    "  picture fetched from the server is named by its address;\n"
    "- `button on [P] (X,Y WxH)`: a bare control, with no title or picture of its own, laid over the\n"
    "  picture P: a button drawn on a page's picture, or a touch area wider than a bar's arrow. Its\n"
    "  frame is in points. `press P` presses it (`press 2 P` the second laid on P), and so does\n"
    "  `tap @X,Y` at a point inside the frame;\n"
    "- `button (X,Y WxH)`: a bare control over no named picture: `tap @X,Y` inside the frame;\n"
    "- `field \"T\" placeholder \"P\" (editing)`: a text field or text view with its text (a password\n"
    "  as `*`), its placeholder while it is empty, and `(editing)` while typing goes to it;\n"
    "- `tab \"T\" (selected)`: a tab bar item;\n"
    "- `alert \"TITLE\" \"MESSAGE\" [B1] [B2]` or `sheet …`: a prompt over the screen, answered with\n"
    "  `alert`; `indicator \"S\"`: the activity indicator with its status.\n"
    "\n"
    "## Commands\n"
    "\n";

} // namespace

// The table is a local static, so the first call builds it, whichever file's registration makes
// that call. A global object in this file might not exist yet when another file's registrations
// run, since the order of start-up between source files is not fixed.
CommandTable& CommandTable::shared() {
    static CommandTable table;
    return table;
}

// Takes the entry by value so that its strings and parser can be moved into the vector. The
// insertion shifts or reallocates elements, so a pointer from find or a reference into entries()
// taken earlier must not be used after an add.
void CommandTable::add(CommandEntry entry) {
    // The search for a duplicate can use find because the table is sorted before and after each
    // add; on the first call the table is empty and find answers null. Refusing a null run here
    // means that each entry in the table has a function to call.
    if (find(entry.name) || !entry.run) {
        std::fprintf(stderr, "veltaro: the command table has a second or empty entry \"%s\"\n",
                     entry.name.c_str());
        // A registration's constructor calls add before main starts, where no caller could catch
        // an exception, so the process ends here, after the message that names the entry.
        std::abort();
    }
    // Finds the first entry whose name is not less than the new one; with equal names ruled out
    // above, that is the first greater name, or the end. In a table of `screen`, `server clear`
    // and `tap`, a new `server fault` sorts after `server clear` (c before f) and before `tap`, so
    // the search stops at `tap` and the entry goes in ahead of it.
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry.name,
                               [](const CommandEntry& e, const std::string& name) { return e.name < name; });
    // The move has to come after the search, which still reads entry.name.
    m_entries.insert(at, std::move(entry));
}

// Matches the whole name, with case counting, and answers null when no entry has it. The pointer
// leads into the table's own vector, so the caller does not own it.
const CommandEntry* CommandTable::find(std::string_view name) const {
    // The view is compared with the stored names directly, without building a string for each
    // lookup. The comparison has to order names just as the one in add does, or the search could
    // pass over an entry that is there.
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const CommandEntry& e, std::string_view n) { return e.name < n; });
    // lower_bound gives a place in the order, not a match, so both tests are needed. Past the last
    // name it is the end, which must not be dereferenced; for `serve` in a table that holds
    // `served` it can be that longer name, which is not the one asked for.
    return at != m_entries.end() && at->name == name ? &*at : nullptr;
}

// Answers an empty vector when no command has `first` as its first word of two. The second words
// come out sorted because names that share the first word and the blank are ordered by what
// follows.
std::vector<std::string> CommandTable::subcommands(std::string_view first) const {
    std::vector<std::string> words;
    // For `server`, the entry `server fault` is longer than 6 characters, its first 6 match and
    // character 6 is the blank, so the rest from character 7, `fault`, is kept. `served` has just
    // 6 characters and drops out at the length test, as an entry named `server` would. The test
    // for the blank keeps out a longer single word that begins with the same letters.
    for (const auto& entry : m_entries)
        if (entry.name.size() > first.size() && entry.name.compare(0, first.size(), first) == 0 &&
            entry.name[first.size()] == ' ')
            words.push_back(entry.name.substr(first.size() + 1));
    return words;
}

std::string CommandTable::helpText() const {
    // The usages make a column; a longer one puts its help on the next line.
    constexpr std::size_t kColumn = 32;
    std::string text;
    for (const auto& entry : m_entries) {
        // Counted in characters, since padding worked out from size() would come two blanks short
        // for each ellipsis in a usage.
        const std::size_t width = columns(entry.usage);
        text += entry.usage;
        // At least two blanks part a usage from its help. `tap TEXT | #N | @X,Y` is 20 wide and
        // gets 12 blanks; a width of 30 still fits with 2; 31 sends the help to a new line, where
        // 32 blanks bring it to the same column. The test also guards the subtraction, which is
        // unsigned and would wrap to a huge count for a width over 32.
        text += width + 2 <= kColumn ? std::string(kColumn - width, ' ') : "\n" + std::string(kColumn, ' ');
        // The help is added without wrapping, so a line break inside it would send what follows to
        // the left margin.
        text += entry.help + "\n";
    }
    return text;
}

// The result changes with each usage, help or option that changes, so the page kept in the docs
// has to be renewed along with them.
std::string CommandTable::grammarPage() const {
    std::string page = kGrammarIntro;
    // The usage stands between single backticks, so a backtick within it would end the code span
    // early.
    for (const auto& entry : m_entries)
        page += "- `" + entry.usage + "`: " + entry.help + "\n";
    // The leading line break leaves a blank line between the last bullet and the heading. The
    // closing fence comes straight after shellUsage's text, which therefore has to end with a line
    // break for the fence to stand on a line of its own.
    page += "\n## Options\n\n```\n" + shellUsage() + "```\n";
    return page;
}

} // namespace shell
