// Pictures from the network come on a later pass of the loop, and only to a view that still wants
// them: a view asked for another address meanwhile (a reused cell) or gone (a closed screen) is left
// alone whatever order the answers take.
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/net/HttpClient.h"
#include "tests/support/PictureHost.h"

#include <limits>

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
    // An arrival that writes down who asked and what it was handed.
    ImageLoader::Arrival record(const std::string& asker) {
        return [this, asker](View&, std::string_view bytes) {
            m_arrived.push_back(asker + ": " +
                                (bytes == support::PictureHost::png() ? "the picture"
                                 : bytes.empty()                      ? "nothing"
                                                                      : "other bytes"));
        };
    }

    support::PictureHost m_host;
    std::vector<std::string> m_arrived;
};

TEST_F(ImageLoaderTest, OnlyTheLastFetchAskedForAViewThatLivesReachesIt) {
    auto cell = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImageWithURL(*cell, m_host.url("stalled/row1.png"), "512.png");
    EXPECT_EQ(nameOf(cell->image()), "512.png") << "the placeholder at once";
    auto closed = std::make_shared<Button>(Rect(0, 0, 40, 40));
    ImageLoader::setBackgroundImageWithURL(*closed, m_host.url("stalled/row1.png"), "");
    auto avatar = std::make_shared<Button>(Rect(0, 0, 40, 40));
    ImageLoader::fetchForView(*avatar, m_host.url("stalled/avatar.png"), record("avatar first"));
    auto header = std::make_shared<Button>(Rect(0, 0, 40, 40));
    ImageLoader::fetchForView(*header, m_host.url("stalled/header.png"), record("header first"));
    ASSERT_TRUE(runUntil([&] { return m_host.waiting() == 3; }));

    // The cell is reused for another row, the screen with the same picture closes, the avatar is asked for
    // an address that cannot be fetched, and the header is built again with the same address: only
    // the second ask of the header may take its answer.
    ImageLoader::setImageWithURL(*cell, m_host.url("row2.png"), "512.png");
    closed.reset();
    ImageLoader::fetchForView(*avatar, "", record("avatar again"));
    ImageLoader::fetchForView(*header, m_host.url("stalled/header.png"), record("header again"));
    EXPECT_TRUE(m_arrived.empty()) << "never inside the call";
    ASSERT_TRUE(
        runUntil([&] { return nameOf(cell->image()) == m_host.url("row2.png") && !m_arrived.empty(); }));
    EXPECT_EQ(m_arrived, std::vector<std::string>{"avatar again: nothing"});

    m_host.release();
    settle();
    EXPECT_EQ(nameOf(cell->image()), m_host.url("row2.png"));
    EXPECT_EQ(m_arrived, (std::vector<std::string>{"avatar again: nothing", "header again: the picture"}));
}

TEST_F(ImageLoaderTest, AFailedFetchKeepsThePlaceholderAndHandsOnNoBytes) {
    auto missing = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImageWithURL(*missing, m_host.url("missing.png"), "512.png");
    auto view = std::make_shared<View>(Rect(0, 0, 40, 40));
    ImageLoader::fetchForView(*view, m_host.url("missing.png"), record("missing"));
    settle();
    EXPECT_EQ(nameOf(missing->image()), "512.png");
    ImageLoader::fetchForView(*view, m_host.url("photo.png"), record("photo"));
    settle();
    EXPECT_EQ(m_arrived, (std::vector<std::string>{"missing: nothing", "photo: the picture"}));

    // Asked for again, the picture's bytes come at once, without a fetch; a failure is tried again.
    const int before = core::RunLoop::main().activityCount();
    auto rebuilt = std::make_shared<View>(Rect(0, 0, 40, 40));
    ImageLoader::fetchForView(*rebuilt, m_host.url("photo.png"), record("photo again"));
    EXPECT_EQ(m_arrived.back(), "photo again: the picture");
    EXPECT_EQ(core::RunLoop::main().activityCount(), before);
    ImageLoader::fetchForView(*rebuilt, m_host.url("missing.png"), record("missing again"));
    EXPECT_EQ(core::RunLoop::main().activityCount(), before + 1);
}

// Every view that asks for one address while it is on its way shares one transfer, and a host that
// does not answer is asked for a few pictures at once: a list scrolled under it holds a handful of
// connections, not one a cell. The others wait their turn and come when the host answers.
TEST_F(ImageLoaderTest, ViewsShareATransferAndAHostIsAskedForAFewAtOnce) {
    auto& loop = core::RunLoop::main();
    const int before = loop.activityCount();
    std::vector<std::shared_ptr<Button>> banners;
    for (int i = 0; i < 50; ++i) {
        banners.push_back(std::make_shared<Button>(Rect(0, 0, 40, 40)));
        ImageLoader::setBackgroundImageWithURL(*banners.back(), m_host.url("stalled/banner.png"), "");
    }
    auto avatar = std::make_shared<View>(Rect(0, 0, 40, 40));
    ImageLoader::fetchForView(*avatar, m_host.url("stalled/banner.png"), record("avatar"));
    EXPECT_EQ(loop.activityCount() - before, 1) << "one transfer for the address";

    std::vector<std::shared_ptr<ImageView>> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back(std::make_shared<ImageView>(Rect(0, 0, 40, 40)));
        ImageLoader::setImageWithURL(*rows.back(), m_host.url("stalled/row" + std::to_string(i) + ".png"),
                                     "512.png");
    }
    EXPECT_EQ(loop.activityCount() - before, ImageLoader::kFetchesPerHost);
    ASSERT_TRUE(runUntil([&] { return m_host.waiting() == ImageLoader::kFetchesPerHost; }));

    m_host.release();
    settle();
    for (const auto& banner : banners)
        EXPECT_EQ(nameOf(banner->backgroundImageForState(ControlState::Normal)),
                  m_host.url("stalled/banner.png"));
    EXPECT_EQ(m_arrived, std::vector<std::string>{"avatar: the picture"});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(nameOf(rows[i]->image()), m_host.url("stalled/row" + std::to_string(i) + ".png"));
}

// The pictures a view holds stay kept whatever the budget, so that another view asking for one gets it
// at once without a fetch; past the budget, those no view holds are let go and fetched again when
// asked for.
TEST_F(ImageLoaderTest, APictureAViewHoldsStaysKeptPastTheBudget) {
    auto& loop = core::RunLoop::main();
    const std::string names[] = {"large/0.png", "large/1.png", "large/2.png", "large/3.png"};
    ASSERT_GT(4 * support::PictureHost::largePng().size(), std::size_t{8} << 20);
    std::vector<std::shared_ptr<ImageView>> shown;
    for (const auto& name : names) {
        shown.push_back(std::make_shared<ImageView>(Rect(0, 0, 40, 40)));
        ImageLoader::setImageWithURL(*shown.back(), m_host.url(name), "512.png");
    }
    settle();
    const int before = loop.activityCount();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_TRUE(shown[i]->image() && shown[i]->image()->encodedBytes()) << names[i];
        auto again = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
        ImageLoader::setImageWithURL(*again, m_host.url(names[i]), "512.png");
        EXPECT_EQ(again->image(), shown[i]->image()) << names[i] << ": the same picture, at once";
    }
    EXPECT_EQ(loop.activityCount(), before);

    shown.clear();
    auto later = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImageWithURL(*later, m_host.url(names[0]), "512.png");
    EXPECT_EQ(nameOf(later->image()), "512.png") << "let go once no view held it";
    settle();
    EXPECT_EQ(nameOf(later->image()), m_host.url(names[0]));
    EXPECT_EQ(m_host.requests(names[0]), 2);
    EXPECT_EQ(m_host.requests(names[3]), 1);
}

// The fetches an application ended with are dropped unanswered (the shell's end, before the next
// application of the same process): they leave nothing behind. Settling still waits for a request of
// someone's, the same picture asked for again is fetched, and the host's turns are free again.
TEST_F(ImageLoaderTest, FetchesDroppedWithTheApplicationLeaveNothingBehind) {
    auto& loop = core::RunLoop::main();
    std::vector<std::shared_ptr<ImageView>> views;
    for (int i = 0; i < ImageLoader::kFetchesPerHost; ++i) {
        views.push_back(std::make_shared<ImageView>(Rect(0, 0, 40, 40)));
        ImageLoader::setImageWithURL(*views.back(), m_host.url("stalled/" + std::to_string(i) + ".png"), "");
    }
    ASSERT_TRUE(runUntil([&] { return m_host.waiting() == ImageLoader::kFetchesPerHost; }));
    net::HttpClient::shared().abandonRequests();
    ImageLoader::forgetTransfers();
    views.clear();
    EXPECT_EQ(loop.incidentalCount(), 0);

    // Pictures are past their bound at once: only the request begun here is left to wait for.
    loop.setIncidentalGrace(0);
    loop.beginActivity();
    const bool settled = loop.settle(0);
    loop.endActivity();
    loop.setIncidentalGrace(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(settled) << "settling ended with a request on its way";

    m_host.release();
    auto again = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImageWithURL(*again, m_host.url("stalled/0.png"), "");
    auto other = std::make_shared<ImageView>(Rect(0, 0, 40, 40));
    ImageLoader::setImageWithURL(*other, m_host.url("other.png"), "");
    EXPECT_TRUE(runUntil([&] { return again->image() && other->image(); }))
        << nameOf(again->image()) << " " << nameOf(other->image());
}

} // namespace
