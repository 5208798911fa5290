#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/TextInput.h"

#include <string>
#include <vector>

namespace render {

// The keys of the on-screen keyboard as the renderer draws them, in screen points: the letter
// keyboard of the input language (English keycaps in capitals; the pinyin and romaji keyboards in small
// letters with their own space and return labels) or the number pad, with the return key named after
// the input's return key type.
struct KeyboardLayout {
    enum class Kind { Character, Shift, Delete, Mode, Globe, Space, Return, Blank };

    struct Key {
        Kind kind = Kind::Character;
        std::string label;
        // What a number pad key shows under its digit ("ABC").
        std::string letters;
        ui::Rect frame;
    };

    // The keyboard's whole frame.
    ui::Rect frame;
    // A number pad's keys touch each other across the width; letter keys are rounded, apart.
    bool pad = false;
    // The return key is drawn in the accent colour (a Done, Go, Search or Send key).
    bool accentReturn = false;
    std::vector<Key> keys;

    // The keyboard in frame for an input of this keyboard and return key type, in this language
    // ("en-US", "zh-Hans", "ja-JP"; any other draws the English keys).
    static KeyboardLayout make(ui::Rect frame, const std::string& language, ui::KeyboardType type,
                               ui::ReturnKeyType returnKey);
};

} // namespace render
