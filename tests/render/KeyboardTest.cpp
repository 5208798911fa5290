/*
 * Checks the on-screen keyboard in three ways: drawn over a window, laid out as keys, and as the
 * reason a text view shows a caret. The drawing tests make an input first responder, render again
 * and count coloured pixels in chosen rectangles, then resign it. The layout test builds key sets
 * directly from a frame, a language, a keyboard type and a return key type, with no window
 * involved. Keyboard::shared() is one object for the whole process, so the fixture resets it
 * around each test.
 */
#include "RenderFixture.h"

#include "platform/render/KeyboardLayout.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace ui;

namespace {

// Leaves the shared keyboard reset on both sides of a test, so an input still being edited at the
// end of one cannot affect the next.
class KeyboardTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Keyboard::shared().reset();
        // A notifier that does nothing takes the keyboard's notifications, so these tests depend
        // on no listener.
        Keyboard::shared().setNotifier([](const std::string&, const core::Value&) {});
    }
    void TearDown() override {
        // The keyboard is put back before the base fixture is torn down, the reverse of the order
        // in SetUp.
        Keyboard::shared().reset();
        Keyboard::shared().setNotifier({});
        RenderFixture::TearDown();
    }

    // Keys with an empty label are left out, so this list can be shorter than layout.keys: the
    // number pad has 12 keys but gives 10 labels.
    static std::vector<std::string> labels(const render::KeyboardLayout& layout) {
        std::vector<std::string> out;
        for (const auto& key : layout.keys)
            if (!key.label.empty()) out.push_back(key.label);
        return out;
    }
    // The whole label must match, case included: "Q" and "q" are different keys here.
    static bool has(const render::KeyboardLayout& layout, const std::string& label) {
        const auto all = labels(layout);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
};

// While an input is edited the keyboard covers the bottom of the screen, as high as its notifications
// say; it goes when the input resigns.
TEST_F(KeyboardTest, TheKeyboardIsDrawnOverTheScreensBottomWhileAnInputIsEdited) {
    auto window = std::make_shared<Window>();
    window->setBackgroundColor(Color::white());
    window->makeKeyAndVisible();
    auto field = std::make_shared<TextField>(Rect(10, 100, 300, 30));
    window->addSubview(field);
    const Rect keyboard = Keyboard::frame();
    EXPECT_EQ(keyboard, Rect(0, 568 - Keyboard::kHeight, 320, Keyboard::kHeight));
    // Each call renders the window anew. At scale 1 a pixel is a point, so view coordinates can be
    // used directly as pixel positions and areas as pixel counts.
    const auto picture = [&] { return render::Renderer::renderWindow(*window, 1); };
    EXPECT_EQ(inkInside(picture(), keyboard), 0);

    field->becomeFirstResponder();
    const auto up = picture();
    // The keyboard's grey between the keys, just inside its top edge and above the first row.
    EXPECT_TRUE(near(at(up, 160, static_cast<int>(keyboard.y()) + 5), {209, 213, 219}));
    EXPECT_GT(inkInside(up, keyboard), keyboard.width() * keyboard.height() / 2);
    // The field starts at y 100, so a region ending at 90 stays clear of its edge.
    EXPECT_EQ(inkInside(up, {0, 0, 320, 90}), 0) << "nothing above the field";

    field->resignFirstResponder();
    EXPECT_EQ(inkInside(picture(), keyboard), 0);
}

// The keys of the input language and of the input's keyboard type, the return key named after its
// return key type; all of them inside the keyboard and none over another.
TEST_F(KeyboardTest, TheKeysFollowTheLanguageAndTheKeyboardType) {
    const Rect frame = Keyboard::frame();
    using Layout = render::KeyboardLayout;
    // The two full layouts also differ in the case of their letters and in the return key: Done
    // accents it, Default does not.
    const Layout english = Layout::make(frame, "en-US", KeyboardType::Default, ReturnKeyType::Default);
    EXPECT_EQ(english.keys.front().label, "Q");
    EXPECT_TRUE(has(english, "space"));
    EXPECT_TRUE(has(english, "return"));
    EXPECT_FALSE(english.accentReturn);
    const Layout pinyin = Layout::make(frame, "zh-Hans", KeyboardType::Default, ReturnKeyType::Done);
    EXPECT_EQ(pinyin.keys.front().label, "q");
    EXPECT_TRUE(has(pinyin, "空格"));
    EXPECT_TRUE(has(pinyin, "完成"));
    EXPECT_TRUE(pinyin.accentReturn);
    EXPECT_TRUE(has(Layout::make(frame, "zh-Hans", KeyboardType::Default, ReturnKeyType::Default), "换行"));
    // French has no return label of its own in this check: Next is expected in English.
    EXPECT_TRUE(has(Layout::make(frame, "fr-FR", KeyboardType::Default, ReturnKeyType::Next), "Next"));
    const Layout mail = Layout::make(frame, "en-US", KeyboardType::EmailAddress, ReturnKeyType::Default);
    EXPECT_TRUE(has(mail, "@"));
    EXPECT_TRUE(has(mail, "."));
    const Layout pad = Layout::make(frame, "zh-Hans", KeyboardType::NumberPad, ReturnKeyType::Default);
    EXPECT_TRUE(pad.pad);
    EXPECT_EQ(labels(pad), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}));

    for (const Layout* layout : {&english, &pinyin, &mail, &pad}) {
        // Exact counts catch a key lost or added even when the labels looked up above are all
        // there. The e-mail layout has two keys more than the default ones, 34 against 32.
        EXPECT_EQ(layout->keys.size(), layout == &pad ? 12u : layout == &mail ? 34u : 32u);
        for (std::size_t i = 0; i < layout->keys.size(); ++i) {
            const Rect key = layout->keys[i].frame;
            // Only the bottom edge gets a tiny allowance, enough for floating-point rounding where
            // the last row meets the frame's end.
            EXPECT_TRUE(key.minX() >= frame.minX() && key.maxX() <= frame.maxX() &&
                        key.minY() >= frame.minY() && key.maxY() <= frame.maxY() + 1e-9)
                << layout->keys[i].label;
            EXPECT_GT(key.width(), 20);
            // Comparing with earlier keys only covers each pair once and never sets a key against
            // itself.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(key.intersects(layout->keys[j].frame))
                    << layout->keys[i].label << " / " << layout->keys[j].label;
        }
    }
}

// A text view being edited shows its caret where typing lands, after the last character of its last
// line; it has none otherwise.
TEST_F(KeyboardTest, ATextViewBeingEditedShowsItsCaretAfterItsText) {
    auto box = std::make_shared<TextView>(Rect(0, 0, 200, 100));
    box->setFont(Font::system(15));
    // Counts the strongly blue pixels in a rectangle, which here stand for the caret; dark text
    // fails the blue threshold and white fails the red one. The box is drawn again on each call,
    // so the count follows its present text and editing state.
    const auto blue = [&](Rect r) {
        const auto b = draw(*box);
        int count = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
                if (const Rgb c = at(b, x, y); c.b > 200 && c.r < 80) ++count;
        return count;
    };
    const double line = Font::system(15).lineHeight();
    // A narrow window around the expected caret: 2 points to either side of x, and 1 point above
    // and below the line.
    const auto caretAt = [&](double x, double top) { return Rect(x - 2, top - 1, 4, line + 2); };
    const std::string text = "正在备考";
    box->setText(text);
    // The expected x is the text's measured width plus 6. With no text the width is 0, which gives
    // the 6 used for the empty box below.
    const double after = 5 + textWidth(text, Font::system(15)) + 1;
    EXPECT_EQ(blue({0, 0, 200, 100}), 0) << "not edited";

    ASSERT_TRUE(box->becomeFirstResponder());
    EXPECT_GT(blue(caretAt(after, 8)), 10);
    // Equal counts over the whole box and the caret's window mean that nothing blue is drawn
    // anywhere else.
    EXPECT_EQ(blue({0, 0, 200, 100}), blue(caretAt(after, 8)));
    // A text of two lines: the caret follows the second.
    box->setText(text + text + text + text + "ab");
    // Sixteen Chinese characters at 15 points need about 240 points, more than the box's 200, so
    // the text wraps. The region begins one line height below the first line's top at 8.
    const int onSecond = blue({0, 8 + line, 200, line});
    EXPECT_GT(onSecond, 10);
    EXPECT_EQ(blue({0, 0, 200, 100}), onSecond);
    box->setText({});
    EXPECT_GT(blue(caretAt(6, 8)), 10) << "an empty box shows it at its start";
    box->resignFirstResponder();
}

} // namespace
