#include "RenderFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

using namespace ui;

namespace {

// A font's weight and slant come from its name, in any case, as the platform's names carry them.
TEST_F(RenderFixture, AFontsNameGivesItsWeightAndSlant) {
    struct Case {
        const char* name;
        bool bold;
        bool oblique;
    };
    const Case cases[] = {
        {"Helvetica", false, false},           {"Helvetica-Bold", true, false},
        {"Helvetica-boldOblique", true, true}, {"HELVETICA-OBLIQUE", false, true},
        {"Georgia-Italic", false, true},       {"HelveticaNeue-UltraLight", false, false},
    };
    for (const auto& c : cases) {
        const Font font = Font::named(c.name, 14);
        EXPECT_EQ(font.bold, c.bold) << c.name;
        EXPECT_EQ(font.oblique, c.oblique) << c.name;
    }
}

// The mean x of the ink in a band of rows.
double inkCentre(const render::Bitmap& b, int top, int bottom) {
    double sum = 0;
    long count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < b.width(); ++x) {
            const std::uint32_t p = b.pixel(x, y);
            if ((p & 0xff) < 128) {
                sum += x;
                ++count;
            }
        }
    return count ? sum / static_cast<double>(count) : 0;
}

// An oblique text leans to the right: its upper half's ink lies right of its lower half's, by some
// points on a text 40 points high; upright, they stand over each other. It keeps its upright widths.
TEST_F(RenderFixture, AnObliqueTextLeansRightAndKeepsItsWidths) {
    const auto draw = [](const Font& font) {
        auto root = canvas(200, 60);
        auto label = std::make_shared<Label>(Rect(10, 0, 180, 60));
        label->setFont(font);
        label->setText("III");
        root->addSubview(label);
        return RenderFixture::draw(*root);
    };
    const auto lean = [](const render::Bitmap& b) { return inkCentre(b, 10, 30) - inkCentre(b, 30, 50); };
    const Font upright = Font::named("Helvetica-Bold", 40);
    const Font oblique = Font::named("Helvetica-boldOblique", 40);
    EXPECT_NEAR(lean(draw(upright)), 0, 0.5);
    EXPECT_GT(lean(draw(oblique)), 3);
    EXPECT_EQ(textWidth("直播课程III", upright), textWidth("直播课程III", oblique));
}

// A character the text font has no glyph for, an emoji, comes from the colour emoji font: it measures
// wider than the box the text font draws for what neither font has, and is drawn in its colours
// within the width it was measured at.
TEST_F(RenderFixture, AnEmojiIsMeasuredAndDrawnInColourFromTheEmojiFont) {
    const Font font = Font::system(20);
    const std::string emoji = "小张\U0001F600";
    const double box = textWidth("\U000F0000", font);
    const double width = textWidth(emoji, font);
    EXPECT_GT(width - textWidth("小张", font), box + 2);

    auto root = canvas(200, 40);
    auto label = std::make_shared<Label>(Rect(10, 5, 180, 30));
    label->setFont(font);
    label->setText(emoji);
    root->addSubview(label);
    const auto b = draw(*root);
    int yellow = 0;
    int beyond = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const Rgb c = at(b, x, y);
            if (c.r > 200 && c.g > 140 && c.b < 110) ++yellow;
            if (x > 10 + width + 1 && !isWhite(c)) ++beyond;
        }
    EXPECT_GT(yellow, 60) << "the face is drawn in yellow";
    EXPECT_EQ(beyond, 0) << "nothing is drawn past the measured width";
}

} // namespace
