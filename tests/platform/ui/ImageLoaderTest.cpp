// Pictures from the network come on a later pass of the loop, and only to a view that still wants
// them: a view asked for another address meanwhile (a reused cell) or gone (a closed screen) is left
// alone whatever order the answers take.
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "tests/support/PictureHost.h"

using namespace ui;

namespace {

class ImageLoaderTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ImageLoader::clearCache();
    }
    void TearDown() override {
        m_host.release();
        settle();
        ImageLoader::clearCache();
        UiFixture::TearDown();
    }

    // Runs the loop until the predicate holds, without waiting for the stalled requests.
    static bool runUntil(const std::function<bool()>& predicate) {
        return core::RunLoop::main().runUntil(predicate, 10);
    }
    static std::string nameOf(const ImagePtr& image) { return image ? image->name() : "(none)"; }
    // An arrival that writes down the bytes it is handed.
    ImageLoader::Arrival record() {
        return [this](View&, std::string_view bytes) { m_arrived.emplace_back(bytes); };
    }

    support::PictureHost m_host;
    std::vector<std::string> m_arrived;
};

TEST_F(ImageLoaderTest, OnlyTheLastFetchAskedForAViewThatLivesReachesIt) {
    auto cell = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImageWithURL(*cell, m_host.url("stalled/row1.png"), "512.png");
    EXPECT_EQ(nameOf(cell->image()), "512.png") << "the placeholder at once";
    auto closed = std::make_shared<Button>(Rect(0, 0, 40, 40));
    ImageLoader::setBackgroundImageWithURL(*closed, m_host.url("stalled/banner.png"), "");
    auto avatar = std::make_shared<Button>(Rect(0, 0, 40, 40));
    ImageLoader::fetchForView(*avatar, m_host.url("stalled/avatar.png"), record());
    ASSERT_TRUE(runUntil([&] { return m_host.waiting() == 3; }));

    // The cell is reused for another row, the screen with the banner closes, the avatar is asked for
    // an address that cannot be fetched: the last answers come first.
    ImageLoader::setImageWithURL(*cell, m_host.url("row2.png"), "512.png");
    closed.reset();
    ImageLoader::fetchForView(*avatar, "", record());
    EXPECT_TRUE(m_arrived.empty()) << "never inside the call";
    ASSERT_TRUE(
        runUntil([&] { return nameOf(cell->image()) == m_host.url("row2.png") && !m_arrived.empty(); }));
    EXPECT_EQ(m_arrived, std::vector<std::string>{""});

    m_host.release();
    settle();
    EXPECT_EQ(nameOf(cell->image()), m_host.url("row2.png"));
    EXPECT_EQ(m_arrived, std::vector<std::string>{""}) << "the first avatar fetch was given up";
}

TEST_F(ImageLoaderTest, AFailedFetchKeepsThePlaceholderAndHandsOnNoBytes) {
    auto missing = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImageWithURL(*missing, m_host.url("missing.png"), "512.png");
    auto view = std::make_shared<View>(Rect(0, 0, 40, 40));
    ImageLoader::fetchForView(*view, m_host.url("missing.png"), record());
    settle();
    EXPECT_EQ(nameOf(missing->image()), "512.png");
    ImageLoader::fetchForView(*view, m_host.url("photo.png"), record());
    settle();
    EXPECT_EQ(m_arrived, (std::vector<std::string>{"", support::PictureHost::png()}));
}

} // namespace
