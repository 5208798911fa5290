/*
 * Renders small view trees into bitmaps and judges the result by single pixels, counts of
 * non-white pixels or comparisons of whole bitmaps. A typical test lays views on a white canvas
 * from the fixture, draws it at one pixel per point and samples places where a wrong rule would
 * show another colour. Others draw at higher scales, render a whole window, or check the frames of
 * a prompt's layout without drawing it. The picture tests also count requests to a local host, and
 * need the run loop settled between starting a load and expecting its picture. Picture stores and
 * the bundle path are shared state, so the tests that use them clear them before and after.
 */
#include "RenderFixture.h"

#include "client/Video/DWPlayerMenuView.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Sandbox.h"
#include "platform/image/ImageEncoder.h"
#include "platform/render/BundlePictures.h"
#include "platform/render/PictureCache.h"
#include "platform/render/PlaceholderImage.h"
#include "platform/render/PromptLayout.h"
#include "platform/render/RemotePictures.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/platform/core/TempHome.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PictureHost.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <functional>

using namespace ui;

namespace {

std::shared_ptr<View> box(Rect frame, Color color) {
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

// The sample points separate the rules: each lies where leaving out the alpha, the corner or the
// border would give another colour.
TEST_F(RenderFixture, ViewsPaintBackgroundsAlphaCornersAndBorders) {
    auto root = canvas(100, 100);
    auto translucent = box({10, 10, 30, 30}, Color::red());
    // Half red over white keeps red at 255 and brings green and blue to 255 * 0.5, about 128,
    // which is the colour expected at (25, 25).
    translucent->setAlpha(0.5);
    root->addSubview(translucent);
    auto round = box({50, 50, 40, 40}, Color::rgb(0, 0, 255));
    // Half the side of 40, so the square becomes a circle around (70, 70). Pixel (51, 51) has its
    // centre about 26 points from there, beyond the radius of 20, and must stay white.
    round->setCornerRadius(20);
    root->addSubview(round);
    auto bordered = box({0, 60, 40, 40}, Color::white());
    // The view spans x 0 to 40 and y 60 to 100, so its left border covers x 0 to 4: (1, 80) lies
    // in it, and (20, 80) is the middle of the white inside.
    bordered->setBorderWidth(4);
    bordered->setBorderColor(Color::rgb(0, 128, 0));
    root->addSubview(bordered);

    auto b = draw(*root);
    ASSERT_EQ(b.width(), 100);
    EXPECT_TRUE(near(at(b, 25, 25), {255, 128, 128}));
    EXPECT_TRUE(isWhite(at(b, 51, 51))) << "the rounded corner is cut";
    EXPECT_TRUE(near(at(b, 70, 70), {0, 0, 255}));
    EXPECT_TRUE(near(at(b, 1, 80), {0, 128, 0}));
    EXPECT_TRUE(isWhite(at(b, 20, 80))) << "the border lies inside the edge only";
}

// A translucent view is drawn into a group of its own; for a view that draws only within its bounds
// the group covers only the pixels around it. The pictures must not differ by a pixel from those of
// a group over the whole picture, which a hidden subview (it draws nothing) asks for.
TEST_F(RenderFixture, ATranslucentViewsGroupAroundItsBoundsDrawsWhatAWholeGroupDraws) {
    // Position and size are fractions, so the edges fall between pixels. A group whose area was
    // rounded too tightly would lose the partly covered pixels there. The background has an alpha
    // of its own, which must combine with the view's alpha alike in both groups.
    auto makeLabel = [] {
        auto label = std::make_shared<Label>(Rect(7.3, 11.6, 61.5, 20.2));
        label->setText("半透明 label");
        label->setBackgroundColor(Color::rgb(0, 90, 200, 0.7));
        return std::static_pointer_cast<View>(label);
    };
    auto makeBordered = [] {
        auto view = box({5.5, 3.25, 50.5, 40.75}, Color::rgb(200, 40, 0));
        view->setCornerRadius(9.5);
        view->setBorderWidth(2.5);
        view->setBorderColor(Color::rgb(0, 120, 0));
        return view;
    };
    // Turning moves the drawing out of the unturned frame: a 40 x 12 rectangle turned by 0.6
    // radians needs an enclosing box of about 39.8 x 32.5. A group sized from the frame alone
    // would cut off its ends.
    auto makeTurned = [] {
        auto view = std::make_shared<TapView>(Rect(20.4, 15.2, 40, 12));
        view->setBackgroundColor(Color::rgb(30, 30, 30));
        view->setTransform(Transform::rotation(0.6));
        return std::static_pointer_cast<View>(view);
    };
    using Make = std::function<std::shared_ptr<View>()>;
    // These are factories, not views, because each picture needs a fresh view: the hidden child
    // added for one must not be present in the other.
    const Make makes[] = {makeLabel, makeBordered, makeTurned};
    for (const auto& make : makes) {
        for (double scale : {1.0, 2.0, 3.0}) {
            // Builds the same scene with or without the hidden child, so the extent of the group
            // is the one thing that can differ between the two bitmaps.
            auto picture = [&](bool withHiddenChild) {
                auto root = canvas(80, 50);
                auto view = make();
                view->setAlpha(0.45);
                if (withHiddenChild) {
                    auto hidden = box({0, 0, 5, 5}, Color::black());
                    hidden->setHidden(true);
                    view->addSubview(hidden);
                }
                root->addSubview(view);
                return render::Renderer::renderView(*root, scale);
            };
            auto around = picture(false);
            auto whole = picture(true);
            // Two blank pictures would also compare equal, so this makes sure something was drawn.
            // The rectangle is in pixels, hence the canvas size times the scale.
            EXPECT_GT(inkInside(around, {0, 0, 80 * scale, 50 * scale}), 0);
            EXPECT_EQ(render::compareBitmaps(around, whole).differingPixels, 0) << "at scale " << scale;
        }
    }
}

// A view that draws itself, as a progress pie does: its drawing is recorded, then replayed.
class HalfDisc : public ui::View {
public:
    // Records the drawing once, at construction, in the view's own coordinates. The radius comes
    // from the width alone, so the disc fits the height only in a square frame. The arc covers
    // half a turn, from angle 0 to pi, and the flag decides which half is filled.
    HalfDisc(ui::Rect frame, bool clockwise) : ui::View(frame) {
        const ui::Point centre{frame.size.width / 2, frame.size.height / 2};
        m_drawn.moveToPoint(centre);
        m_drawn.addArc(centre, frame.size.width / 2, 0, 3.14159265358979, clockwise);
        m_drawn.fillPath(Color::red());
    }
    // Hands out a pointer to a member: it stays valid only as long as the view lives.
    const ui::DrawingContext* drawnContent() override { return &m_drawn; }

private:
    ui::DrawingContext m_drawn;
};

// Both discs start at three o'clock and end at nine, so only the direction tells them apart. With
// the flag false the lower half is red, with it true the upper half, which means that the arc
// passes through twelve.
TEST_F(RenderFixture, WhatAViewDrewItselfIsReplayedWithTheArcsTurningAsOnScreen) {
    auto root = canvas(100, 50);
    root->addSubview(std::make_shared<HalfDisc>(ui::Rect{0, 0, 50, 50}, false));
    root->addSubview(std::make_shared<HalfDisc>(ui::Rect{50, 0, 50, 50}, true));
    auto b = draw(*root);
    // Growing angles run clockwise on a screen whose y points down: from three o'clock through six.
    EXPECT_TRUE(near(at(b, 25, 40), {255, 0, 0}));
    // Each disc is sampled in both halves, since a full disc would satisfy the red checks alone.
    EXPECT_TRUE(isWhite(at(b, 25, 10)));
    EXPECT_TRUE(near(at(b, 75, 10), {255, 0, 0}));
    EXPECT_TRUE(isWhite(at(b, 75, 40)));
}

// The four points sampled on the arc's ring lie between 38 and 40 points from the centre at (50,
// 50), well inside the outer circle, which is sampled separately one pixel from the edge.
TEST_F(RenderFixture, TheCircularProgressDrawsItsCircleAndAClockwiseArcFromTwelveAroundItsCentralView) {
    auto root = canvas(100, 100);
    auto ring = std::make_shared<ui::CircularProgressView>(ui::Rect{0, 0, 100, 100});
    ring->setTintColor(ui::Color::rgb(63, 204, 211));
    ring->setCircleBorderWidth(4);
    ring->setLineWidth(10);
    // The label's frame starts at (0, 0), but the ring is expected to centre it: 40 x 20 in a 100
    // x 100 ring spans x 30 to 70 and y 40 to 60, so (31, 41) is just inside its corner.
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 40, 20});
    label->setBackgroundColor(ui::Color::black());
    ring->setCentralView(label);
    // A quarter of a turn, from twelve to three. The points at six and nine on the same ring have
    // to wait for full progress.
    ring->setProgress(0.25f);
    root->addSubview(ring);
    auto b = draw(*root);
    const Rgb tint{63, 204, 211};
    EXPECT_TRUE(near(at(b, 50, 1), tint)) << "the circle";
    EXPECT_TRUE(near(at(b, 1, 50), tint));
    EXPECT_TRUE(near(at(b, 65, 14), tint)) << "the arc from twelve towards three";
    EXPECT_TRUE(near(at(b, 89, 45), tint));
    EXPECT_TRUE(isWhite(at(b, 30, 10))) << "no arc before twelve";
    EXPECT_TRUE(isWhite(at(b, 50, 89))) << "nor past three";
    EXPECT_TRUE(near(at(b, 50, 50), {0, 0, 0})) << "the central view sits in the middle";
    EXPECT_TRUE(near(at(b, 31, 41), {0, 0, 0}));

    // The same view is drawn again after the change, so the drawing must follow the current
    // progress and not what was recorded for the first picture. The point at six, white before, is
    // now tinted.
    ring->setProgress(1);
    b = draw(*root);
    EXPECT_TRUE(near(at(b, 50, 89), tint));
    EXPECT_TRUE(near(at(b, 11, 50), tint));
}

// The player's menu box draws its pointer, on top or upside down at the bottom, and the box beside it.
TEST_F(RenderFixture, APlayerMenuDrawsItsBoxAndItsPointer) {
    // The picture is 68 rows high, so the row of the tip mirrors from 3 to 67 - 3 = 64. At that
    // row x 10 must be white, while in the box even x 5 is black: this tells the narrow pointer
    // from the wide box.
    for (const bool upsideDown : {false, true}) {
        auto root = canvas(60, 68);
        root->addSubview(
            std::make_shared<DWPlayerMenuView>(Rect{0, 0, 60, 68}, 8, upsideDown, Color::black()));
        auto b = draw(*root);
        const int tipSide = upsideDown ? 64 : 3;    // inside the pointer, near its tip
        const int boxInside = upsideDown ? 30 : 38; // inside the box
        EXPECT_TRUE(near(at(b, 30, tipSide), {0, 0, 0})) << "the pointer, upside down " << upsideDown;
        EXPECT_TRUE(isWhite(at(b, 10, tipSide))) << "beside the pointer, upside down " << upsideDown;
        EXPECT_TRUE(near(at(b, 5, boxInside), {0, 0, 0})) << "the box, upside down " << upsideDown;
    }
}

// Rows are parted by lines inset from the left; a grouped table closes each section across its width,
// a plain one without a footer view goes on below its rows.
TEST_F(RenderFixture, TableLinesPartRowsCloseGroupedSectionsAndFillAPlainTablesEmptyRows) {
    // Gives three rows for whatever section is asked, so the rows used below are 0 to 2 of section
    // 0.
    class ThreeRows : public TableViewDataSource {
    public:
        int numberOfRowsInSection(TableView&, int) override { return 3; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
        }
    };
    for (const auto style : {TableViewStyle::Plain, TableViewStyle::Grouped}) {
        auto root = canvas(200, 200);
        auto table = std::make_shared<TableView>(Rect{0, 0, 200, 200}, style);
        table->setSeparatorColor(Color::black());
        table->setBackgroundColor(Color::white());
        // Held in a variable of its own, so that the source lives through both draws of the table.
        auto rows = std::make_shared<ThreeRows>();
        table->setDataSource(rows);
        root->addSubview(table);
        table->reloadData();
        const bool grouped = style == TableViewStyle::Grouped;
        // The table sits at the canvas origin, is not scrolled and is drawn at one pixel per
        // point, so these rectangles can be used as pixel positions directly.
        const Rect first = table->rectForRowAtIndexPath({0, 0});
        const Rect last = table->rectForRowAtIndexPath({0, 2});
        auto b = draw(*root);
        // Any pixel that is not white counts as a line. The y is cut down to a whole pixel row: a
        // row ending at y 44 would be sampled at maxY - 1, its last pixel row, 43.
        const auto lineAt = [&](int x, double y) { return !isWhite(at(b, x, static_cast<int>(y))); };
        EXPECT_TRUE(lineAt(100, first.maxY() - 1)) << "between rows";
        EXPECT_FALSE(lineAt(5, first.maxY() - 1)) << "inset between rows";
        // At x 5 an inset line is absent and a line across the full width is present, so this one
        // column tells a closing line from a parting one.
        EXPECT_EQ(lineAt(5, last.maxY() - 1), grouped) << "below the last row";
        EXPECT_EQ(lineAt(5, first.y()), grouped) << "above the first row";
        // Below its rows a plain table draws the lines of empty rows, unless a footer view ends it.
        EXPECT_EQ(lineAt(100, last.maxY() + table->rowHeight() - 1), !grouped) << "an empty row's line";
        // The footer has no height: its presence alone ends the empty rows, without covering them.
        table->setTableFooterView(std::make_shared<View>(Rect{0, 0, 200, 0}));
        b = draw(*root);
        EXPECT_FALSE(lineAt(100, last.maxY() + table->rowHeight() - 1)) << "under a footer view";
    }
}

// Parents have clear backgrounds, so the ink found comes from their children alone.
TEST_F(RenderFixture, ClippingHidingAndScrollOffsetsDecideWhatIsDrawn) {
    auto root = canvas(200, 200);
    auto clipping = box({0, 0, 50, 50}, Color::clear());
    clipping->setClipsToBounds(true);
    // The child spans x 40 to 70 in a parent that ends at 50: (45, 5) lies in both and (60, 5)
    // only in the child. The same pair 100 points lower, without clipping, shows the child at (60,
    // 105).
    clipping->addSubview(box({40, 0, 30, 10}, Color::red()));
    root->addSubview(clipping);
    auto open = box({0, 100, 50, 50}, Color::clear());
    open->addSubview(box({40, 0, 30, 10}, Color::red()));
    root->addSubview(open);
    auto hidden = box({150, 150, 20, 20}, Color::red());
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto invisible = box({170, 170, 20, 20}, Color::red());
    invisible->setAlpha(0);
    root->addSubview(invisible);
    auto scroll = std::make_shared<ScrollView>(Rect(100, 0, 100, 100));
    scroll->setContentSize({100, 400});
    scroll->addSubview(box({0, 160, 100, 20}, Color::rgb(0, 0, 255)));
    scroll->addSubview(box({0, 20, 100, 20}, Color::rgb(0, 0, 255)));
    // The offset is subtracted from the content's position: the bar at y 160 lands at 10 to 30,
    // and the one at y 20 at -130 to -110, above the visible part. From y 30 down the scroll view
    // must therefore be empty.
    scroll->setContentOffset({0, 150});
    root->addSubview(scroll);

    auto b = draw(*root);
    EXPECT_TRUE(near(at(b, 45, 5), {255, 0, 0}));
    EXPECT_TRUE(isWhite(at(b, 60, 5))) << "clipped by its parent";
    EXPECT_TRUE(near(at(b, 60, 105), {255, 0, 0})) << "a parent that does not clip shows it";
    EXPECT_EQ(inkInside(b, {150, 150, 50, 50}), 0) << "hidden and transparent views draw nothing";
    EXPECT_TRUE(near(at(b, 150, 15), {0, 0, 255})) << "content at y 160 shows 10 points below the top";
    EXPECT_EQ(inkInside(b, {100, 30, 100, 70}), 0) << "content scrolled out of the bounds is clipped";
}

// A view that clips to its rounded bounds cuts its own picture and background to the corners too: a
// square photo on a round avatar shows round. A view that does not clip draws its picture square.
TEST_F(RenderFixture, AClippingRoundViewCutsItsOwnPictureRound) {
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 40 * 40; ++i)
        red.insert(red.end(), {220, 30, 30, 255});
    // The photo is 40 pixels wide and the button 80 points, so it must be stretched to cover the
    // button. The blue background under it would show at a corner if only the photo were cut.
    const ImagePtr photo = Image::fromPixels(40, 40, red);
    auto root = canvas(200, 100);
    auto avatar = [&](double x, bool clips) {
        auto button = std::make_shared<Button>(Rect(x, 10, 80, 80));
        // Half the side again, so the clip is a circle. Pixels (13, 13) and (86, 86) lie about
        // 51.6 points from its centre at (50, 50), outside the radius of 40.
        button->setCornerRadius(40);
        button->setClipsToBounds(clips);
        button->setBackgroundColor(Color::rgb(0, 0, 255));
        button->setBackgroundImage(photo);
        root->addSubview(button);
    };
    avatar(10, true);
    avatar(110, false);
    auto b = draw(*root);
    EXPECT_TRUE(near(at(b, 50, 50), {220, 30, 30})) << "the photo fills the circle";
    EXPECT_TRUE(isWhite(at(b, 13, 13))) << "the corner shows what lies behind, neither photo nor background";
    EXPECT_TRUE(isWhite(at(b, 86, 86)));
    EXPECT_TRUE(near(at(b, 113, 13), {220, 30, 30})) << "without clipping the picture stays square";
}

TEST_F(RenderFixture, LabelTextStaysInsideItsFrame) {
    struct Case {
        const char* text;
        int lines;
        Rect frame;
        TextAlignment alignment;
    };
    // The cases cover one line that is too long, wrapping without a given line count, a limit of
    // two lines, and a frame 4 points wide that is narrower than its single letter.
    const Case cases[] = {
        {"一段很长很长的文字，一行放不下，要在框里截断", 1, {10, 10, 120, 22}, TextAlignment::Left},
        {"Wrapped words of a longer text that needs several lines to show",
         0,
         {10, 10, 120, 40},
         TextAlignment::Center},
        {"两行以内：财经考试的题库、课程、直播和图书都在这里", 2, {10, 10, 100, 60}, TextAlignment::Right},
        {"W", 1, {10, 10, 4, 30}, TextAlignment::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto root = canvas(200, 100);
        auto label = std::make_shared<Label>(c.frame);
        label->setText(c.text);
        label->setNumberOfLines(c.lines);
        label->setTextAlignment(c.alignment);
        root->addSubview(label);
        auto b = draw(*root);
        // Both counts are needed: a label that drew nothing would pass the check for ink outside
        // the frame.
        EXPECT_GT(inkInside(b, c.frame), 0);
        EXPECT_EQ(inkInside(b, c.frame, false), 0);
    }
}

// A button's image and title each sit in their own box (the content less their edge insets), as the
// pair would: an image box too narrow for the pair keeps the image whole inside it and leaves the title
// out of the count; a left-aligned button starts at its left edge.
TEST_F(RenderFixture, AButtonPlacesItsImageAndTitleInTheirInsetBoxes) {
    std::vector<std::uint8_t> pixels(30 * 30 * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 3] = 255;
    const ImagePtr icon = Image::fromPixels(30, 30, pixels);
    auto root = canvas(320, 120);
    auto line = std::make_shared<Button>(Rect(0, 0, 320, 60));
    line->setImage(icon);
    line->setTitle("CFA (8)");
    line->setTitleColor(Color::black());
    // Insets are top, left, bottom, right, so the image's box is 320 - 10 - 270 = 40 points wide
    // and 60 - 20 = 40 high, from (10, 10) to (50, 50). The icon of 30 x 30 fits there whole, but
    // not together with the title.
    line->setImageEdgeInsets({10, 10, 10, 270});
    // The negative left inset widens the box: it runs from x -10 to 320 - 160 = 160.
    line->setTitleEdgeInsets({0, -10, 0, 160});
    root->addSubview(line);
    auto back = std::make_shared<Button>(Rect(0, 60, 320, 60));
    back->setTitle("返回");
    back->setTitleColor(Color::black());
    back->setContentHorizontalAlignment(Button::HorizontalAlignment::Left);
    root->addSubview(back);
    auto b = draw(*root);
    EXPECT_TRUE(near(at(b, 12, 30), {255, 0, 0}));
    EXPECT_TRUE(near(at(b, 38, 16), {255, 0, 0}));
    EXPECT_EQ(inkInside(b, {0, 0, 10, 60}), 0);
    // The title follows the image in its own box, which ends 160 points short of the right edge.
    EXPECT_EQ(inkInside(b, {40, 0, 280, 60}), inkInside(b, {40, 0, 120, 60}));
    EXPECT_GT(inkInside(b, {40, 0, 120, 60}), 0);
    EXPECT_GT(inkInside(b, {0, 60, 20, 60}), 0);
    EXPECT_EQ(inkInside(b, {60, 60, 260, 60}), 0);
}

TEST_F(RenderFixture, FieldsShowDotsForSecureTextAndTheirPlaceholderWhenEmpty) {
    // Builds a new canvas and field for each call, so two bitmaps differ only through the text,
    // the secure flag or the placeholder.
    auto field = [](const std::string& text, bool secure, const std::string& placeholder) {
        auto root = canvas(200, 40);
        auto f = std::make_shared<TextField>(Rect(0, 0, 200, 40));
        f->setText(text);
        f->setSecureTextEntry(secure);
        f->setPlaceholder(placeholder);
        root->addSubview(f);
        return draw(*root);
    };
    auto secure = field("pass", true, "");
    // Four letters must give exactly the picture of four bullets typed as plain text. The
    // comparison after it rules out that both were simply blank or that the letters showed
    // through.
    EXPECT_EQ(render::compareBitmaps(secure, field("\u2022\u2022\u2022\u2022", false, "")).differingPixels,
              0);
    EXPECT_GT(render::compareBitmaps(secure, field("pass", false, "")).differingPixels, 0);
    auto placeholder = field("", false, "请输入密码");
    EXPECT_GT(inkInside(placeholder, {0, 0, 200, 40}), 0);
    EXPECT_GT(render::compareBitmaps(placeholder, field("请输入密码", false, "")).differingPixels, 0)
        << "a placeholder is grey, not the text colour";
}

TEST_F(RenderFixture, DecodedPicturesAreDrawnIntoTheirViews) {
    // Four pixels: red, green / blue, white.
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Stretched to 40 x 40, each source pixel covers a quarter of 20 x 20. The samples stay 5
    // points from the outer corners, away from the middle where neighbouring colours may blend,
    // and allow a tolerance of 8.
    auto image = Image::fromPixels(2, 2, rgba);
    auto root = canvas(200, 100);
    auto fill = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    fill->setImage(image);
    root->addSubview(fill);
    auto fit = std::make_shared<ImageView>(Rect(100, 0, 80, 40));
    fit->setImage(image);
    // A square picture in an 80 x 40 view is limited by the height: it becomes 40 x 40 and is
    // centred at x 120 to 160. So (105, 20) is empty margin and (125, 5) lies in the red quarter.
    fit->setContentMode(ContentMode::ScaleAspectFit);
    root->addSubview(fit);

    auto b = draw(*root);
    EXPECT_TRUE(near(at(b, 5, 5), {255, 0, 0}, 8));
    EXPECT_TRUE(near(at(b, 35, 5), {0, 255, 0}, 8));
    EXPECT_TRUE(near(at(b, 5, 35), {0, 0, 255}, 8));
    EXPECT_TRUE(isWhite(at(b, 105, 20))) << "aspect fit leaves the sides empty";
    EXPECT_TRUE(near(at(b, 125, 5), {255, 0, 0}, 8));

    // What the pixels were made into for drawing stays with the picture (a large banner is redrawn at
    // every frame of the window): drawn again, the picture is not converted anew and looks the same.
    const void* made = image->drawable().get();
    // Without this, two null pointers would pass the comparison below as if the drawable had been
    // kept.
    ASSERT_NE(made, nullptr);
    const auto again = draw(*root);
    EXPECT_EQ(image->drawable().get(), made);
    for (const auto& [x, y] : {std::pair{5, 5}, {35, 5}, {5, 35}, {125, 5}}) {
        const Rgb first = at(b, x, y);
        const Rgb second = at(again, x, y);
        EXPECT_TRUE(near(second, first, 0)) << x << "," << y;
    }
}

// A host that counts its fetches of "head.png", 4 x 4 green pixels.
class GreenPictureHost {
public:
    // The route is set up before the server starts. The handler owns its copy of the encoded
    // picture but refers to this object for the count, so the object must stay where it is while
    // the server runs.
    GreenPictureHost() {
        render::Bitmap green(4, 4);
        for (int i = 0; i < 16; ++i)
            green.data()[i] = 0xff00c000;
        m_http.server().Get("/head.png",
                            [this, png = green.encodePng()](const httplib::Request&, httplib::Response& res) {
                                ++m_fetches;
                                res.set_content(png, "image/png");
                            });
        m_http.start();
    }
    // The name comes without a leading slash, as in "head.png".
    std::string url(const std::string& name) const { return m_http.baseUrl() + name; }
    int fetches() const { return m_fetches; }

private:
    support::LocalHttpServer m_http;
    // Atomic because the handler counts on the server's threads while the test reads the number on
    // its own.
    std::atomic<int> m_fetches{0};
};

// Drawing never fetches: a picture from the network is drawn from the bytes the application got, and
// one still on its way, one whose bytes never came and one whose bytes are damaged leave their place
// empty, however often the screen is drawn. Only the application's own pictures have a stand-in.
TEST_F(RenderFixture, PicturesFromTheNetworkAreDrawnFromTheApplicationsBytesAndNeverFetched) {
    GreenPictureHost host;
    render::RemotePictures::clear();
    ImageLoader::clearCache();

    auto root = canvas(240, 60);
    auto place = [&](int i) {
        auto view = std::make_shared<ImageView>(Rect(i * 60.0, 0, 50, 50));
        root->addSubview(view);
        return view;
    };
    ImageLoader::setImageWithURL(*place(0), host.url("head.png"), "");
    // The query makes this a different picture for the application, yet the host would answer it
    // through the same route. A fetch caused by drawing would thus raise the count checked at the
    // end.
    place(1)->setImage(Image::named(host.url("head.png?never=fetched")));
    // The bytes begin with the PNG signature but hold no picture after it, so they can be
    // recognised as PNG and still fail to decode.
    place(2)->setImage(Image::encoded(host.url("damaged.png"),
                                      std::make_shared<const std::string>("\x89PNG\r\n\x1a\nno more")));
    place(3)->setImage(Image::named("no_such_picture.png"));
    EXPECT_EQ(inkInside(draw(*root), {0, 0, 50, 50}), 0) << "still on its way";

    // Lets the load started above finish; until then the first view has nothing to draw.
    core::RunLoop::main().settle();
    for (int i = 0; i < 3; ++i) {
        auto b = draw(*root);
        EXPECT_TRUE(near(at(b, 25, 25), {0, 192, 0}));
        EXPECT_EQ(inkInside(b, {60, 0, 50, 50}), 0);
        EXPECT_EQ(inkInside(b, {120, 0, 50, 50}), 0);
        auto fill = render::PlaceholderImage::fillColor("no_such_picture.png");
        EXPECT_TRUE(
            near(at(b, 202, 45), {int(fill.r * 255 + .5), int(fill.g * 255 + .5), int(fill.b * 255 + .5)}));
    }
    EXPECT_EQ(host.fetches(), 1) << "the application's fetch only";
    render::RemotePictures::clear();
    ImageLoader::clearCache();
}

// Three large pictures on one screen take more than the budgets of both the kept bytes and the
// decoded pixels: while the screen shows them they stay, so that drawing it again and again neither
// fetches nor decodes them anew.
TEST_F(RenderFixture, ThePicturesAScreenShowsStayKeptWhateverTheBudgets) {
    support::PictureHost host;
    render::RemotePictures::clear();
    ImageLoader::clearCache();
    const std::string names[] = {"large/a.png", "large/b.png", "large/c.png"};
    // A precondition of the test: together the files must exceed 8 MiB, 8388608 bytes, or nothing
    // would press on the store and the checks below would prove little.
    ASSERT_GT(3 * support::PictureHost::largePng().size(), std::size_t{8} << 20);

    auto root = canvas(30, 10);
    for (int i = 0; i < 3; ++i) {
        auto view = std::make_shared<ImageView>(Rect(i * 10.0, 0, 10, 10));
        // The canvas keeps the view alive after this turn of the loop; the loader is given a plain
        // reference to it.
        root->addSubview(view);
        ImageLoader::setImageWithURL(*view, host.url(names[i]), "");
    }
    core::RunLoop::main().settle();
    const auto& colour = support::PictureHost::kLargeColour;
    for (int round = 0; round < 3; ++round) {
        auto b = draw(*root);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(near(at(b, i * 10 + 5, 5), {colour[0], colour[1], colour[2]}, 12))
                << round << " " << i;
    }
    // One request each, after three rounds of drawing: a picture dropped and loaded again would
    // show up here as a second one.
    for (const auto& name : names)
        EXPECT_EQ(host.requests(name), 1) << name;
    EXPECT_GT(render::PictureCache::shared().bytes(), render::PictureCache::kPixelBudget)
        << "the pixels of all three are kept while they are drawn";
    render::RemotePictures::clear();
    ImageLoader::clearCache();
}

TEST_F(RenderFixture, NamedPicturesComeFromTheResourcesAtTheScreensScaleAndKeepTheirSizeByContentMode) {
    // "dot" is red at 1x and green at 2x, 10 x 10 points either way.
    TempHome folder;
    // Encodes a square of one colour as a PNG, so the colour found in the picture tells which file
    // was used.
    auto solid = [](int side, std::uint8_t r, std::uint8_t g) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < side * side; ++i)
            rgba.insert(rgba.end(), {r, g, 0, 255});
        return image::ImageEncoder::encodePng(*Image::fromPixels(side, side, rgba));
    };
    ASSERT_TRUE(core::writeFileAtomically(folder.path() + "/dot.png", solid(10, 255, 0)));
    ASSERT_TRUE(core::writeFileAtomically(folder.path() + "/dot@2x.png", solid(20, 0, 255)));
    // The store is cleared after the bundle is set, so that no picture found in an earlier bundle
    // answers for the names used here.
    core::Sandbox::setBundle(folder.path());
    render::BundlePictures::clear();

    auto root = canvas(120, 40);
    auto centred = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    centred->setImage(Image::named("dot@2x.png"));
    // Ten points centred in 40 span x 15 to 25, leaving (12, 20) white. Had the 2x file been taken
    // for 20 points, it would span 10 to 30 and colour that pixel. At scale 2 the span is 30 to 50
    // pixels, so (28, 40) is white for the same reason.
    centred->setContentMode(ContentMode::Center);
    root->addSubview(centred);
    auto filled = std::make_shared<ImageView>(Rect(60, 0, 40, 40));
    filled->setImage(Image::named("dot"));
    root->addSubview(filled);

    auto atOne = draw(*root);
    EXPECT_TRUE(near(at(atOne, 20, 20), {255, 0, 0}, 8)) << "one pixel per point takes the 1x file";
    EXPECT_TRUE(isWhite(at(atOne, 12, 20))) << "centred, the picture keeps its 10 points";
    EXPECT_TRUE(near(at(atOne, 62, 2), {255, 0, 0}, 8)) << "scaled to fill, it covers the view";
    auto atTwo = render::Renderer::renderView(*root, 2);
    EXPECT_TRUE(near(at(atTwo, 40, 40), {0, 255, 0}, 8)) << "two pixels per point take the 2x file";
    EXPECT_TRUE(isWhite(at(atTwo, 28, 40)));

    // Both are static state, which would otherwise carry this test's folder into later tests.
    core::Sandbox::setBundle("");
    render::BundlePictures::clear();
}

TEST_F(RenderFixture, TheTabBarTintsOnlyTheSelectedItem) {
    auto root = canvas(200, 49);
    auto bar = std::make_shared<TabBar>();
    bar->setFrame({0, 0, 200, 49});
    bar->setTintColor(Color::rgb(230, 0, 0));
    bar->setItems({std::make_shared<TabBarItem>("首页", Image::named("tab_home.png")),
                   std::make_shared<TabBarItem>("我的", Image::named("tab_mine.png"))});
    // Two items share 200 points, so the selected second one owns the right half and the first the
    // left.
    bar->setSelectedIndex(1);
    root->addSubview(bar);
    auto b = draw(*root);
    // Counts strongly red pixels between two columns, x1 excluded. Greys never count, since their
    // channels are equal: 160, 160, 160 passes the test for red but fails those for green and
    // blue.
    auto reddish = [&](int x0, int x1) {
        int count = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(b, x, y);
                if (c.r > 150 && c.g < 100 && c.b < 100) ++count;
            }
        return count;
    };
    EXPECT_EQ(reddish(0, 100), 0);
    EXPECT_GT(reddish(100, 200), 20);
}

// A button's place in the list and the index it answers with are separate things, and the layout
// must keep them together for a tap to mean what the button says. Here the layout is computed from
// the prompt and the screen size alone.
TEST_F(RenderFixture, AlertsAndSheetsPutEachButtonWhereItsIndexIsAnswered) {
    const Size screen{320, 568};
    auto two = AlertView::make("提示", "确定退出登录吗？", nullptr, "取消", {"确定"});
    auto l2 = render::PromptLayout::forPrompt(*two, screen);
    ASSERT_EQ(l2.buttons.size(), 2u);
    EXPECT_LT(l2.buttons[0].frame.x(), l2.buttons[1].frame.x());
    EXPECT_EQ(l2.buttons[0].index, 0) << "the cancel button sits on the left";
    EXPECT_EQ(l2.buttonAt(l2.buttons[1].frame.center()), 1);
    // A point on the panel but on no button answers -1, which cannot be mistaken for the cancel
    // button's 0.
    EXPECT_EQ(l2.buttonAt(l2.titleFrame.center()), -1);
    EXPECT_NEAR(l2.panel.midY(), screen.height / 2, 1);

    // A third button turns the row into a stack. Cancel moves to the end of the list but still
    // answers 0.
    auto three = AlertView::make("提示", "", nullptr, "取消", {"拍照", "相册"});
    auto l3 = render::PromptLayout::forPrompt(*three, screen);
    ASSERT_EQ(l3.buttons.size(), 3u);
    EXPECT_EQ(l3.buttons.back().index, 0) << "stacked, the cancel button comes last";
    EXPECT_GT(l3.buttons[2].frame.y(), l3.buttons[1].frame.y());

    // A sheet puts the destructive button first and cancel in a panel of its own beneath the
    // others, still within the screen. The centre of that panel must answer as the cancel button
    // does.
    ActionSheet sheet("选择", nullptr, "取消", "删除", {"分享"});
    auto ls = render::PromptLayout::forPrompt(sheet, screen);
    ASSERT_EQ(ls.buttons.size(), 3u);
    for (const auto& b : ls.buttons)
        EXPECT_EQ(ls.buttonAt(b.frame.center()), b.index) << b.title;
    EXPECT_TRUE(ls.buttons[0].destructive);
    EXPECT_EQ(ls.buttonAt(ls.cancelPanel.center()), sheet.cancelButtonIndex());
    EXPECT_LE(ls.cancelPanel.maxY(), screen.height);
    EXPECT_LT(ls.buttons[1].frame.maxY(), ls.cancelPanel.y());
}

TEST_F(RenderFixture, TheWindowPictureIsOpaqueAtTwiceTheScreenWithOverlaysOnTop) {
    auto window = std::make_shared<Window>();
    window->setBackgroundColor(Color::white());
    // Drawn before any overlay is shown, for the size and the opacity: the screen of 320 x 568
    // points at two pixels per point gives 640 x 1136, and the top byte of a pixel is its alpha.
    auto plain = render::Renderer::renderWindow(*window);
    ASSERT_EQ(plain.width(), 640);
    ASSERT_EQ(plain.height(), 1136);
    EXPECT_EQ(plain.pixel(0, 0) >> 24, 0xffu);

    AlertView::make("提示", "网络不给力", nullptr, "确定")->show();
    auto dimmed = render::Renderer::renderWindow(*window);
    Rgb corner = at(dimmed, 2, 2);
    // The white window is dimmed to 255 * 0.6 = 153, even in the corner far from the alert's
    // panel.
    EXPECT_TRUE(near(corner, {153, 153, 153}, 2)) << corner.r;
    // Answering takes the alert away; its dimming would otherwise still darken the corner that is
    // expected to be white under the progress indicator.
    ui::AlertCenter::shared().answer(0);

    ProgressHud::shared().showWithStatus("加载中...");
    auto busy = render::Renderer::renderWindow(*window);
    // Pixel row 500 is 68 pixels, or 34 points, above the middle of the picture at 568. Unlike the
    // alert, the indicator leaves the rest of the window undimmed.
    EXPECT_LT(at(busy, 320, 500).r, 100) << "the indicator's dark box is in the middle";
    EXPECT_TRUE(isWhite(at(busy, 2, 2)));
}

} // namespace
