#include "platform/ui/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ui;

namespace {

const std::string kEllipsis = "\u2026";

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> texts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines())
        out.push_back(line.text);
    return out;
}

TEST(TextLayout, MeasuresInTheRealFontAndRoundsUp) {
    const Font font = Font::system(16);
    // Real widths: a narrow letter is narrower than a wide one, bold is wider than regular.
    EXPECT_LT(textWidth("iiii", font), textWidth("WWWW", font));
    EXPECT_GT(textWidth("课程", Font::boldSystem(16)), textWidth("课程", font));
    EXPECT_EQ(textSize("", font), (Size{0, 0}));
    // One line: its width rounded up, one line high; "\n" always breaks.
    const double natural = textWidth("预测分 ab", font);
    EXPECT_EQ(textSize("预测分 ab", font), (Size{std::ceil(natural), std::ceil(font.lineHeight())}));
    EXPECT_EQ(textSize("a\nb", font).height, std::ceil(2 * font.lineHeight()));
    // A text measured at its own width fits that width again, on as many lines.
    const std::string text = "证券从业《金融市场基础知识》精讲班 and more words";
    const Size wrapped = textSize(text, font, 120);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_EQ(textSize(text, font, wrapped.width), wrapped);
    // Words wrap whole, the blank at the break dropped; a word wider than a line is split.
    EXPECT_EQ(wrapText("ab cd", font, textWidth("ab c", font)), (std::vector<std::string>{"ab", "cd"}));
    auto split = wrapText("abcdefgh", font, textWidth("abcd", font));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0] + split[1], "abcdefgh");
}

// A label's text as drawn: at its width, the lines its height and number of lines allow, the last
// one ended with "…" when text is left out.
TEST(TextLayout, LabelsTruncateWrapAndBreakByTheUnicodeRules) {
    const Font font = Font::system(15);
    const double wide = textWidth("中", font);
    struct Case {
        const char* name;
        std::string text;
        double width;
        int lines;                         // the label's number of lines
        double height;                     // in lines of the font
        std::vector<std::string> expected; // empty: checked below by rule only
    };
    const Case cases[] = {
        {"one line too wide", "Veltaro教育让学习更简单", 5.5 * wide, 1, 1, {}},
        {"three lines in a two-line box", "一二三四五六七八九十一二三四五", 5.2 * wide, 0, 2, {}},
        {"three lines, two allowed", "一二三四五六七八九十一二三四五", 5.2 * wide, 2, 5, {}},
        // Five characters fit a line; the sixth is "。", which may not start one, so the fifth moves.
        {"closing punctuation at the break", "一二三四五。六七", 5.2 * wide, 0, 3, {"一二三四", "五。六七"}},
        {"a list comma at the break", "二月、五月、8月和11月", 5.2 * wide, 0, 3, {}},
        // The rules allow a break between the two blanks; the bracket still keeps to its line.
        {"a closing bracket after blanks", "一二三（\u3000\u3000）。", 5.2 * wide, 0, 3, {"一二三", "（\u3000\u3000）。"}},
        {"mixed Latin and CJK",
         "学习Veltaro课程Online",
         textWidth("学习Velta", font),
         0,
         4,
         {"学习", "Veltaro课", "程Online"}},
        {"fits", "精讲班", 10 * wide, 1, 1, {"精讲班"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label label(Rect(0, 0, c.width, c.height * font.lineHeight()));
        label.setFont(font);
        label.setNumberOfLines(c.lines);
        label.setText(c.text);
        TextLayout layout = label.textLayout();
        auto lines = texts(layout);
        if (!c.expected.empty()) {
            EXPECT_EQ(lines, c.expected);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(layout.lines()[i].width, c.width + 1e-6) << lines[i];
            for (const char* closing : {"。", "，", "、", "）", "》"})
                EXPECT_NE(lines[i].rfind(closing, 0), 0u) << lines[i];
        }
        if (std::string(c.name) == "one line too wide") {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(endsWith(lines[0], kEllipsis)) << lines[0];
            EXPECT_TRUE(layout.isTruncated());
        }
        if (std::string(c.name).rfind("three lines", 0) == 0) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], "一二三四五");
            EXPECT_TRUE(endsWith(lines[1], kEllipsis)) << lines[1];
        }
        // The label's own measure is that of the same layout when its box is large enough.
        if (!layout.isTruncated()) {
            EXPECT_EQ(label.sizeThatFits({c.width, 0}), layout.size());
        }
    }
}

TEST(TextLayout, LineBreakModesEndTheLastLineAsAsked) {
    const Font font = Font::system(15);
    const std::string text = "银行业法律法规与综合能力";
    const double width = textWidth("银行业法律法", font);
    auto line = [&](LineBreakMode mode) {
        return TextLayout::make(text, font, width, 1, mode).lines().at(0).text;
    };
    EXPECT_EQ(line(LineBreakMode::TruncatingTail), "银行业法律" + kEllipsis);
    EXPECT_EQ(line(LineBreakMode::TruncatingHead), kEllipsis + "与综合能力");
    std::string middle = line(LineBreakMode::TruncatingMiddle);
    EXPECT_EQ(middle.rfind("银行", 0), 0u);
    EXPECT_TRUE(endsWith(middle, "能力")) << middle;
    EXPECT_EQ(line(LineBreakMode::WordWrap), "银行业法律法");
    EXPECT_EQ(line(LineBreakMode::Clip), text);
    // Bytes that are no UTF-8 and control characters are laid out harmlessly.
    EXPECT_FALSE(TextLayout::make(std::string("a\xff\x01\xc3") + "b", font, 100).lines().empty());
}

} // namespace
