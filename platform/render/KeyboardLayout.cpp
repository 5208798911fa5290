/*
 * Builds a flat list of keys, each with a label and a frame, and draws nothing itself.
 * KeyboardLayout::make picks one of two builders by keyboard type: a fixed grid for the three pad
 * types, or rows of letters for the others. Both builders read layout.frame, so it has to be set
 * before either runs, and both append to layout.keys. The language only chooses a table of labels;
 * the positions of the keys do not depend on it.
 */
#include "platform/render/KeyboardLayout.h"

#include <algorithm>
#include <array>

namespace render {

namespace {

// The labels that differ between the keyboards of the languages.
struct Labels {
    // True turns the letter rows, which are spelled in small letters, into capitals.
    bool capitals;
    const char* space;
    // By return key type: Default, Done, Go, Next, Search, Send.
    std::array<const char*, 6> returns;
};

const Labels kEnglish{true, "space", {"return", "Done", "Go", "Next", "Search", "Send"}};
const Labels kPinyin{false, "空格", {"换行", "完成", "前往", "下一项", "搜索", "发送"}};
const Labels kRomaji{false, "空白", {"改行", "完了", "開く", "次へ", "検索", "送信"}};

// The whole string has to match, so "zh-Hant" or "ja" gets the English labels.
const Labels& labelsOf(const std::string& language) {
    if (language == "zh-Hans") return kPinyin;
    if (language == "ja-JP") return kRomaji;
    return kEnglish;
}

// The numbers are positions in Labels::returns, so the two orders have to change together: Search
// gives 4, the fifth label.
std::size_t returnIndex(ui::ReturnKeyType type) {
    switch (type) {
    case ui::ReturnKeyType::Default:
        return 0;
    case ui::ReturnKeyType::Done:
        return 1;
    case ui::ReturnKeyType::Go:
        return 2;
    case ui::ReturnKeyType::Next:
        return 3;
    case ui::ReturnKeyType::Search:
        return 4;
    case ui::ReturnKeyType::Send:
        return 5;
    }
    // Reached only by a value that is none of the cases above; it gets the default label.
    return 0;
}

// Three columns of four rows across the whole width, apart by hairlines.
void layOutPad(KeyboardLayout& layout, ui::KeyboardType type) {
    layout.pad = true;
    const ui::Rect f = layout.frame;
    const double line = 0.5;
    // Two hairlines part the columns, while four lie above the rows, the top one included. In a
    // 320 x 216 frame a key is 106.33 x 53.5, and the last row starts at 162.5 and ends exactly at
    // 216.
    const double width = (f.width() - 2 * line) / 3;
    const double height = (f.height() - 4 * line) / 4;
    const std::array<const char*, 9> letters = {"", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
    auto place = [&](int row, int column, KeyboardLayout::Key key) {
        key.frame = {f.x() + column * (width + line), f.y() + line + row * (height + line), width, height};
        layout.keys.push_back(std::move(key));
    };
    // Digit 5 falls in row 1, column 1 and takes letters[4], "JKL"; the digit 1 has no letters.
    for (int digit = 1; digit <= 9; ++digit)
        place((digit - 1) / 3, (digit - 1) % 3,
              {KeyboardLayout::Kind::Character,
               std::to_string(digit),
               letters[static_cast<std::size_t>(digit - 1)],
               {}});
    // The bottom left cell is filled for each type, with a Blank key if need be, so a pad has
    // twelve keys.
    if (type == ui::KeyboardType::DecimalPad)
        place(3, 0, {KeyboardLayout::Kind::Character, ".", "", {}});
    else if (type == ui::KeyboardType::PhonePad)
        place(3, 0, {KeyboardLayout::Kind::Character, "+ * #", "", {}});
    else
        place(3, 0, {KeyboardLayout::Kind::Blank, "", "", {}});
    place(3, 1, {KeyboardLayout::Kind::Character, "0", "", {}});
    place(3, 2, {KeyboardLayout::Kind::Delete, "", "", {}});
}

// The letter keyboard: three rows of letters, then the mode, globe, space and return keys (with the
// at sign and full stop of an e-mail keyboard, the full stop, slash and ".com" of an address one).
void layOutLetters(KeyboardLayout& layout, const Labels& labels, ui::KeyboardType type,
                   ui::ReturnKeyType returnKey) {
    const ui::Rect f = layout.frame;
    // Horizontal sizes are in 320ths of the frame's width. Ten keys of 26 and nine gaps of 6 make
    // 314, and a margin of 3 on each side completes the 320. The rows of ten, nine and seven
    // letters then start at 3, 19 and 51.
    const double unit = f.width() / 320;
    const double margin = 3 * unit;
    const double gap = 6 * unit;
    const double keyWidth = 26 * unit;
    const double pitch = f.height() / 4;
    // The vertical spacing is in points and does not grow with the frame: 11 above a key and 5
    // below it. A frame 216 high gives a pitch of 54 and keys 38 high.
    const double keyHeight = pitch - 16;
    auto top = [&](int row) { return f.y() + row * pitch + 11; };
    auto add = [&](KeyboardLayout::Kind kind, std::string label, double x, int row, double width) {
        layout.keys.push_back({kind, std::move(label), "", {x, top(row), width, keyHeight}});
    };
    const std::array<const char*, 3> rows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    for (int row = 0; row < 3; ++row) {
        const std::string letters = rows[static_cast<std::size_t>(row)];
        // Each row is centred: the second by half a key, the third between shift and delete.
        const double start = margin + (row == 0   ? 0
                                       : row == 1 ? (keyWidth + gap) / 2
                                                  : (keyWidth + gap) * 1.5);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const char letter = labels.capitals ? static_cast<char>(letters[i] - 'a' + 'A') : letters[i];
            add(KeyboardLayout::Kind::Character, std::string(1, letter),
                start + static_cast<double>(i) * (keyWidth + gap), row, keyWidth);
        }
    }
    // At a width of 320, shift ends at 39 and delete starts at 281, each 12 away from the letters
    // between them.
    const double wide = 36 * unit;
    add(KeyboardLayout::Kind::Shift, "", margin, 2, wide);
    add(KeyboardLayout::Kind::Delete, "", f.maxX() - margin - wide, 2, wide);

    std::vector<std::string> extras;
    if (type == ui::KeyboardType::EmailAddress) extras = {"@", "."};
    if (type == ui::KeyboardType::Url) extras = {".", "/", ".com"};
    const double returnWidth = 74 * unit;
    double x = margin;
    add(KeyboardLayout::Kind::Mode, "123", x, 3, wide);
    x += wide + gap;
    add(KeyboardLayout::Kind::Globe, "", x, 3, wide);
    x += wide + gap;
    // The bottom row is measured from both ends and space takes what is left. At a width of 320
    // the return key starts at 243; the two e-mail extras take 42 each, so right becomes 159 and
    // space runs from 87 to 153.
    double right = f.maxX() - margin - returnWidth;
    for (const auto& extra : extras)
        right -= (extra.size() > 1 ? wide * 1.5 : wide) + gap;
    add(KeyboardLayout::Kind::Space, labels.space, x, 3, std::max(0.0, right - gap - x));
    x = right;
    // These widths have to match those subtracted from right above, or the last extra would not
    // end one gap before the return key.
    for (const auto& extra : extras) {
        const double width = extra.size() > 1 ? wide * 1.5 : wide;
        add(KeyboardLayout::Kind::Character, extra, x, 3, width);
        x += width + gap;
    }
    add(KeyboardLayout::Kind::Return, labels.returns[returnIndex(returnKey)], f.maxX() - margin - returnWidth,
        3, returnWidth);
}

} // namespace

// A pad ignores the language and the return key type, as it has no return key; accentReturn then
// stays false.
KeyboardLayout KeyboardLayout::make(ui::Rect frame, const std::string& language, ui::KeyboardType type,
                                    ui::ReturnKeyType returnKey) {
    KeyboardLayout layout;
    layout.frame = frame;
    if (type == ui::KeyboardType::NumberPad || type == ui::KeyboardType::DecimalPad ||
        type == ui::KeyboardType::PhonePad) {
        layOutPad(layout, type);
        return layout;
    }
    layout.accentReturn = returnKey == ui::ReturnKeyType::Done || returnKey == ui::ReturnKeyType::Go ||
                          returnKey == ui::ReturnKeyType::Search || returnKey == ui::ReturnKeyType::Send;
    layOutLetters(layout, labelsOf(language), type, returnKey);
    return layout;
}

} // namespace render
