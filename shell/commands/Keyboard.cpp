// The keyboard: type and erase into the field being edited.
#include "platform/ui/Keyboard.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextView.h"
#include "shell/CommandTable.h"
#include "shell/Shell.h"

namespace shell {

namespace {

// The keyboards that compose: what is typed shows marked (pinyin, kana) until a candidate is chosen.
bool composes(const std::string& language) {
    return language == "zh-Hans" || language == "ja-JP";
}

bool type(Shell& shell, const Arguments& arguments) {
    // A keyboard types characters: bytes that make none would reach the field, and the server after it.
    if (!core::isValidUtf8(arguments.text))
        return shell.fail("type takes UTF-8 text, and \"" + arguments.text + "\" is not: nothing was typed");
    auto input = ui::Keyboard::shared().firstResponder();
    if (!input) return shell.notFound("no field is being edited (tap one first)");
    // A text view under a composing keyboard is handed the text as it is being composed, then the
    // candidate, the text itself. The view's delegate sees both; when it drops the composed text (or
    // refuses it), nothing is committed, as the keyboard's composing ends with it.
    auto view = std::dynamic_pointer_cast<ui::TextView>(input);
    if (view && !arguments.text.empty() && composes(ui::Keyboard::shared().primaryLanguage())) {
        view->setMarkedText(arguments.text);
        if (view->markedTextRange()) view->commitMarkedText(arguments.text);
        return true;
    }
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

bool keyboard(Shell&, const Arguments& arguments) {
    ui::Keyboard::shared().setPrimaryLanguage(arguments.words[0]);
    return true;
}

const CommandRegistration kType{{
    .name = "type",
    .usage = "type TEXT",
    .help = "type into the focused field (the rest of the line as written, UTF-8 only; in a text view "
            "under a composing keyboard, first composed, marked, then committed)",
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
    .parse = arguments::choice({ui::Keyboard::kDefaultLanguage, "zh-Hans", "ja-JP"},
                               "keyboard takes en-US, zh-Hans or ja-JP"),
    .run = keyboard,
}};

} // namespace

} // namespace shell
