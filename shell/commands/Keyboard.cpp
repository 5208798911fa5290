// The keyboard: type and erase into the field being edited.
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextInput.h"
#include "shell/CommandTable.h"
#include "shell/Shell.h"

namespace shell {

namespace {

bool type(Shell& shell, const Arguments& arguments) {
    auto input = ui::Keyboard::shared().firstResponder();
    if (!input) return shell.notFound("no field is being edited (tap one first)");
    input->typeText(arguments.text);
    return true;
}

bool erase(Shell& shell, const Arguments& arguments) {
    auto input = ui::Keyboard::shared().firstResponder();
    if (!input) return shell.notFound("no field is being edited (tap one first)");
    // Each press goes through the field's delegate, which may refuse it: a press that changes
    // nothing ends an "erase all".
    for (int pressed = 0; !arguments.number || pressed < *arguments.number; ++pressed) {
        const std::string before = input->text();
        if (!arguments.number && before.empty()) break;
        input->deleteBackward();
        if (!arguments.number && input->text() == before) break;
    }
    return true;
}

bool keyboard(Shell& shell, const Arguments& arguments) {
    ui::Keyboard::shared().setPrimaryLanguage(arguments.name);
    return true;
}

const CommandRegistration kType{{
    .name = "type",
    .usage = "type TEXT",
    .help = "type into the focused field (the rest of the line as written)",
    .parse = arguments::optionalText(),
    .run = type,
}};
const CommandRegistration kErase{{
    .name = "erase",
    .usage = "erase [N]",
    .help = "press the keyboard's delete key N times in the focused field (default: until it is empty)",
    .parse = arguments::optionalCount("erase takes a number of presses, 1 or more"),
    .run = erase,
}};
const CommandRegistration kKeyboard{{
    .name = "keyboard",
    .usage = "keyboard LANG",
    .help = "switch the keyboard's language (en-US at start; zh-Hans and ja-JP compose text)",
    .parse = arguments::text("keyboard needs a language, e.g. zh-Hans"),
    .run = keyboard,
}};

} // namespace

} // namespace shell
