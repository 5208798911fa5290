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

} // namespace
