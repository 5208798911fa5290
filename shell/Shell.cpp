#include "shell/Shell.h"

#include "client/App/AppDelegate.h"
#include "client/App/HTTPRequest/RequestManagerRegistry.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/WebLinks.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "shell/AppHost.h"
#include "shell/EmbeddedServer.h"
#include "shell/Outline.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace shell {

namespace {

bool isDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The first word of a text and the rest after it.
std::pair<std::string, std::string> splitWord(const std::string& text) {
    std::string trimmed = trim(text);
    auto blank = trimmed.find_first_of(" \t");
    if (blank == std::string::npos) return {trimmed, {}};
    return {trimmed.substr(0, blank), trim(trimmed.substr(blank + 1))};
}

bool isBackArrow(const ui::Button& button) {
    for (const auto& image : {button.currentImage(), button.currentBackgroundImage()}) {
        if (!image) continue;
        std::string name = lowered(image->name());
        if (name.find("back") != std::string::npos || name.find("arrow") != std::string::npos ||
            name.find("fanhui") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<ui::Window> Shell::window() const {
    if (auto delegate = m_host.delegate()) return delegate->window();
    return nullptr;
}

bool Shell::fail(const std::string& message) {
    m_out << "error: " << message << "\n";
    return false;
}

bool Shell::executeLine(const std::string& line) {
    auto command = parseCommandLine(line);
    if (!command) return true;
    return execute(*command);
}

bool Shell::execute(const Command& command) {
    const std::string& name = command.name;
    const std::string& argument = command.argument;
    if (name == "screen") return screen();
    if (name == "tree") return tree();
    if (name == "tap") return tap(argument);
    if (name == "type") return type(argument);
    if (name == "back") return back();
    if (name == "alert") return alert(argument);
    if (name == "drag") return drag(argument);
    if (name == "pull") return pull(argument);
    if (name == "served") return served(argument);
    if (name == "wait") return wait(argument);
    if (name == "net") return net(argument);
    if (name == "resign") {
        m_host.resign();
        return true;
    }
    if (name == "activate") {
        m_host.activate();
        return true;
    }
    if (name == "relaunch") {
        m_host.relaunch();
        return true;
    }
    if (name == "openurl") {
        if (argument.empty()) return fail("openurl needs a URL");
        m_host.openUrl(argument);
        return true;
    }
    if (name == "social") return social(argument);
    if (name == "link") return link(argument);
    if (name == "share") return share(argument);
    if (name == "shot") return shot(argument);
    if (name == "pay" || name == "pick") return fail(name + ": not yet (its stand-in does not exist yet)");
    if (name == "expect") return expect(argument);
    if (name == "defaults") return defaults(argument);
    if (name == "call") return call(argument);
    if (name == "help") {
        m_out << helpText();
        return true;
    }
    if (name == "quit") {
        m_quit = true;
        return true;
    }
    return fail("unknown command: " + name + " (help lists the commands)");
}

int Shell::runScript(std::istream& in) {
    std::string line;
    int lineNumber = 0;
    auto& loop = core::RunLoop::main();
    while (!m_quit && std::getline(in, line)) {
        ++lineNumber;
        auto command = parseCommandLine(line);
        if (!command) continue;
        loop.settle();
        if (auto status = m_host.exitStatus()) {
            m_out << "the application ended with status " << *status << "\n";
            return *status;
        }
        m_out << "> " << trim(line) << "\n";
        if (!execute(*command)) {
            m_out << "script stopped at line " << lineNumber << "\n";
            return 1;
        }
        // Whoever reads the output through a pipe sees each answer as soon as it is given.
        m_out.flush();
        recordShot();
    }
    loop.settle();
    if (auto status = m_host.exitStatus()) {
        m_out << "the application ended with status " << *status << "\n";
        return *status;
    }
    return 0;
}

bool Shell::recordShots(const std::string& folder, std::string& error) {
    m_shots = ShotRecorder(folder);
    return m_shots.prepare(error);
}

void Shell::recordShot() {
    if (!m_shots.recording()) return;
    core::RunLoop::main().settle();
    std::string error;
    m_shots.afterCommand(window(), error);
    if (!error.empty()) m_out << "error: " << error << "\n";
}

bool Shell::shot(const std::string& path) {
    std::string error;
    if (!ShotRecorder::writeShot(window(), path, error)) return fail(error);
    return true;
}

bool Shell::screen() {
    m_out << screenOutline(window());
    return true;
}

bool Shell::tree() {
    m_out << viewTree(window());
    return true;
}

bool Shell::tap(const std::string& argument) {
    if (argument.empty()) return fail("tap needs a text, #TAG or @X,Y");
    auto& alerts = ui::AlertCenter::shared();
    // An alert or sheet takes every touch while it is up; only its own buttons answer.
    if (auto prompt = alerts.top()) {
        if (prompt->buttonIndex(argument) >= 0 && alerts.answer(argument)) return true;
        return fail("\"" + prompt->title() + "\" is over the screen; answer it with alert");
    }
    auto win = window();
    if (!win) return fail("no window");
    if (argument[0] == '#' && argument.size() > 1 && isDigits(argument.substr(1))) {
        auto view = ui::query::findByTag(win, std::atoi(argument.c_str() + 1));
        if (!view) return fail("no visible view with tag " + argument.substr(1));
        return ui::query::tap(view) || fail("the view with tag " + argument.substr(1) + " takes no taps");
    }
    if (argument[0] == '@') {
        auto point = parsePoint(argument.substr(1));
        if (!point) return fail("tap @X,Y needs two numbers");
        return ui::query::tapAt(win, {point->first, point->second}) ||
               fail("nothing at " + argument.substr(1) + " takes taps");
    }
    auto view = ui::query::findTappableByText(win, argument);
    // A text on a row or inside a button that takes no touches of its own: the row or button gets it.
    if (!view) view = ui::query::findByText(win, argument);
    if (!view) return fail("no visible control titled \"" + argument + "\"");
    return ui::query::tap(view) || fail("\"" + argument + "\" took no tap");
}

bool Shell::type(const std::string& text) {
    auto input = ui::Keyboard::shared().firstResponder();
    if (!input) return fail("no field is being edited (tap one first)");
    input->typeText(text);
    return true;
}

bool Shell::back() {
    if (ui::AlertCenter::shared().top()) return fail("an alert is over the screen; answer it with alert");
    auto win = window();
    auto top = win ? win->visibleViewController() : nullptr;
    if (!top) return fail("no screen");
    // Screens draw their own bar with a back arrow; a shown navigation bar has its own back button.
    for (const auto& view : ui::query::visibleViews(top->view())) {
        auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (button && view->frameInWindow().origin.y < 64 && isBackArrow(*button))
            return ui::query::tap(view) || fail("the back arrow took no tap");
    }
    if (auto navigation = top->navigationController(); navigation && !navigation->isNavigationBarHidden()) {
        auto& backButton = navigation->navigationBar()->backButton();
        auto shared = std::static_pointer_cast<ui::View>(backButton.shared_from_this());
        if (ui::query::isVisibleOnScreen(backButton))
            return ui::query::tap(shared) || fail("the back button took no tap");
    }
    return fail("the screen " + top->className() + " shows no back arrow");
}

bool Shell::alert(const std::string& argument) {
    auto& alerts = ui::AlertCenter::shared();
    auto prompt = alerts.top();
    if (!prompt) return fail("no alert is shown");
    if (isDigits(argument)) {
        if (alerts.answer(std::atoi(argument.c_str()))) return true;
        return fail("the alert has no button " + argument);
    }
    if (prompt->buttonIndex(argument) >= 0 && alerts.answer(argument)) return true;
    return fail("the alert has no button \"" + argument + "\"");
}

bool Shell::pull(const std::string& argument) {
    const std::string way = trim(argument);
    if (way != "down" && way != "up") return fail("pull needs down or up");
    if (ui::AlertCenter::shared().top()) return fail("an alert is over the screen; answer it with alert");
    auto win = window();
    auto top = win ? win->visibleViewController() : nullptr;
    if (!top) return fail("no screen");
    for (const auto& view : ui::query::visibleViews(top->view())) {
        auto control =
            way == "down" ? ui::RefreshControl::headerOf(*view) : ui::RefreshControl::footerOf(*view);
        if (!control) continue;
        control->beginRefreshing();
        return true;
    }
    return fail("nothing on screen can be pulled " + way);
}

bool Shell::drag(const std::string& argument) {
    auto [first, second] = splitWord(argument);
    auto from = parsePoint(first);
    auto to = parsePoint(second);
    if (!from || !to) return fail("drag needs X1,Y1 X2,Y2");
    if (ui::AlertCenter::shared().top()) return fail("an alert is over the screen; answer it with alert");
    auto win = window();
    if (!win) return fail("no window");
    return ui::query::dragAt(win, {from->first, from->second}, {to->first, to->second}) ||
           fail("nothing under " + first + " can be dragged");
}

bool Shell::wait(const std::string& argument) {
    char* end = nullptr;
    double seconds = std::strtod(argument.c_str(), &end);
    if (argument.empty() || end != argument.c_str() + argument.size() || !(seconds >= 0))
        return fail("wait needs a number of seconds");
    core::RunLoop::main().advance(seconds);
    return true;
}

bool Shell::net(const std::string& argument) {
    if (argument == "wifi")
        net::Reachability::setNetworkStatus(net::Reachability::ReachableViaWiFi);
    else if (argument == "cellular")
        net::Reachability::setNetworkStatus(net::Reachability::ReachableViaWWAN);
    else if (argument == "none")
        net::Reachability::setNetworkStatus(net::Reachability::NotReachable);
    else
        return fail("net takes wifi, cellular or none");
    return true;
}

bool Shell::social(const std::string& argument) {
    auto [platformName, rest] = splitWord(argument);
    services::SocialPlatform platform;
    // The QQ sign-in button asks the QZone platform for the user, so that is where its answer goes.
    if (platformName == "qq")
        platform = services::SocialPlatform::QZone;
    else if (platformName == "weibo")
        platform = services::SocialPlatform::SinaWeibo;
    else
        return fail("social takes qq or weibo");
    services::SocialUser user;
    std::optional<int> errorCode;
    while (!rest.empty()) {
        auto [pair, remaining] = splitWord(rest);
        rest = remaining;
        auto eq = pair.find('=');
        if (eq == std::string::npos) return fail("social takes key=value pairs, not \"" + pair + "\"");
        std::string key = pair.substr(0, eq);
        std::string value = pair.substr(eq + 1);
        if (key == "uid")
            user.uid = value;
        else if (key == "name")
            user.nickname = value;
        else if (key == "head")
            user.profileImage = value;
        else if (key == "error" &&
                 (isDigits(value) || (value.size() > 1 && value[0] == '-' && isDigits(value.substr(1)))))
            errorCode = std::atoi(value.c_str());
        else
            return fail("social does not know \"" + pair + "\"");
    }
    if (errorCode)
        services::SocialClient::shared().scriptError(platform, *errorCode);
    else if (!user.uid.empty())
        services::SocialClient::shared().scriptUser(platform, user);
    else
        return fail("social needs uid=… (with name=… head=…) or error=N");
    return true;
}

bool Shell::expect(const std::string& text) {
    if (text.empty()) return fail("expect needs a text");
    auto win = window();
    if (win && !ui::query::findAllContaining(win, text).empty()) return true;
    for (const auto& prompt : ui::AlertCenter::shared().prompts()) {
        if (prompt->title().find(text) != std::string::npos ||
            prompt->message().find(text) != std::string::npos)
            return true;
        for (const auto& title : prompt->buttonTitles())
            if (title.find(text) != std::string::npos) return true;
    }
    auto& hud = ui::ProgressHud::shared();
    if (hud.isVisible() && hud.status().find(text) != std::string::npos) return true;
    m_out << screenOutline(win);
    return fail("\"" + text + "\" is not on the screen");
}

bool Shell::defaults(const std::string& key) {
    if (key.empty()) return fail("defaults needs a key");
    m_out << key << "=" << core::UserDefaults::standard().objectForKey(key).text() << "\n";
    return true;
}

bool Shell::call(const std::string& argument) {
    auto [managerName, rest] = splitWord(argument);
    auto [operation, arguments] = splitWord(rest);
    if (managerName.empty() || operation.empty()) return fail("call needs MANAGER OPERATION ARG…");
    auto manager = requestManagerNamed(managerName);
    if (!manager) return fail("no request manager " + managerName);
    bool done = false;
    bool sent = manager->sendByName(
        operation, splitCallArguments(arguments), false,
        [&](const net::RequestOperation&, const core::Value& reply) {
            m_out << "OK\n" << reply.toJson() << "\n";
            done = true;
        },
        [&](const net::RequestOperation& request, const net::Error& error) {
            m_out << "FAIL " << error.domain << " " << error.code << "\n" << request.responseString() << "\n";
            done = true;
        });
    if (!sent) return fail(managerName + " has no operation " + operation + " taking those arguments");
    if (!core::RunLoop::main().runUntil([&] { return done; }, 120)) return fail("no answer to the call");
    // A failed request is an answer the script asked for, not a failed command.
    return true;
}

bool Shell::link(const std::string& text) {
    if (trim(text).empty()) return fail("link needs the text of a link");
    if (ui::AlertCenter::shared().top()) return fail("an alert is over the screen; answer it with alert");
    auto win = window();
    auto top = win ? win->visibleViewController() : nullptr;
    if (!top) return fail("no screen");
    for (const auto& view : ui::query::visibleViews(top->view()))
        if (auto page = std::dynamic_pointer_cast<ui::WebView>(view);
            page && ui::tapLinkWithText(*page, text))
            return true;
    return fail("no page on screen has a link \"" + trim(text) + "\"");
}

bool Shell::share(const std::string& argument) {
    using State = services::SocialClient::ShareState;
    const std::string answer = trim(argument);
    State state;
    if (answer == "ok")
        state = State::Success;
    else if (answer == "fail")
        state = State::Fail;
    else if (answer == "cancel")
        state = State::Cancel;
    else
        return fail("share takes ok, fail or cancel");
    // Answers the open share sheet, or the next one to open.
    services::SocialClient::shared().scriptShareResult(state);
    return true;
}

bool Shell::served(const std::string& argument) {
    const std::string path = trim(argument);
    if (path.empty()) return fail("served needs a method path");
    const EmbeddedServer* stand = m_host.server();
    if (!stand) return fail("no stand-in server (the shell talks to the web services)");
    int count = 0;
    for (const auto& request : stand->requestLog()) {
        if (request.path != path) continue;
        ++count;
        std::string line = "served " + path;
        if (!request.paramKeys.empty()) {
            for (std::size_t i = 0; i < request.paramKeys.size(); ++i)
                line += " " + request.paramKeys[i] + "=" +
                        (i < request.paramValues.size() ? request.paramValues[i] : "");
        } else {
            for (const auto& [name, value] : request.form)
                line += " " + name + "=" + value;
        }
        if (request.signatureOk) line += *request.signatureOk ? " (signed)" : " (bad signature)";
        m_out << line << "\n";
        // A GET carries its fields in the address: show the request line as it arrived, escapes and all.
        if (request.httpMethod == "GET" && !request.query.empty())
            m_out << "  GET /" << request.path << "?" << request.query << "\n";
    }
    if (count == 0) m_out << "served " << path << ": nothing\n";
    return true;
}

std::string Shell::helpText() {
    return "screen                      the top screen as an outline\n"
           "tree                        the whole view tree with frames\n"
           "tap TEXT | #N | @X,Y        tap a control by its text, a view by tag, or a point\n"
           "type TEXT                   type into the focused field\n"
           "back                        tap the top screen's back arrow\n"
           "alert N | alert TEXT        answer the top alert or sheet\n"
           "drag X1,Y1 X2,Y2            drag between two points\n"
           "pull down|up                pull a list's refresh header (down) or footer (up)\n"
           "wait N                      let N seconds pass\n"
           "net wifi|cellular|none      change reachability\n"
           "resign | activate | relaunch\n"
           "openurl URL                 hand a URL to the application\n"
           "social qq|weibo uid=… name=… head=… | social qq|weibo error=N\n"
           "share ok|fail|cancel        answer the share sheet (open, or the next one)\n"
           "link TEXT                   tap the link TEXT of the page on screen\n"
           "pay CODE | pick FILE        (not yet)\n"
           "expect TEXT                 pass if TEXT is on the screen or in an alert\n"
           "defaults KEY                print KEY=VALUE of the user defaults\n"
           "served PATH                 print what the stand-in server was sent on PATH (a GET's query too)\n"
           "call MANAGER OPERATION ARG… send one request of the catalogue\n"
           "shot FILE                   writes the screen as a PNG\n"
           "quit\n";
}

} // namespace shell
