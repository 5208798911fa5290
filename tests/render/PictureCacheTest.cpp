#include "platform/render/PictureCache.h"

#include <gtest/gtest.h>

namespace {

// A picture of side x side pixels: 4 bytes each.
ui::ImagePtr picture(int side) {
    return ui::Image::fromPixels(side, side,
                                 std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4));
}

bool kept(render::PictureCache& cache, const std::string& key) {
    ui::ImagePtr found;
    return cache.find(key, found) && found;
}

TEST(PictureCache, LetsTheLeastRecentlyDrawnPicturesGoPastItsBudget) {
    render::PictureCache cache(1000); // room for two pictures of 400 bytes, not three
    cache.keep("a", picture(10));
    cache.keep("b", picture(10));
    EXPECT_TRUE(kept(cache, "a")); // drawn again: now b is the oldest
    cache.keep("c", picture(10));
    EXPECT_TRUE(kept(cache, "a"));
    EXPECT_TRUE(kept(cache, "c"));
    ui::ImagePtr gone;
    EXPECT_FALSE(cache.find("b", gone)) << "the least recently drawn went; it is decoded anew when drawn";
    EXPECT_EQ(cache.bytes(), 800u);

    // Kept again under a known key, a picture replaces the old one and is counted once.
    cache.keep("c", picture(5));
    EXPECT_EQ(cache.bytes(), 500u);
    EXPECT_EQ(cache.count(), 2u);

    // A picture larger than the whole budget stays, alone: it is the one being drawn.
    cache.keep("huge", picture(20));
    EXPECT_TRUE(kept(cache, "huge"));
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.bytes(), 1600u);
}

TEST(PictureCache, SourcesWithoutAPictureAreRememberedWhateverTheBudgetLetsGo) {
    render::PictureCache cache(500);
    cache.keep("http://gone/x.png", nullptr);
    for (int i = 0; i < 5; ++i)
        cache.keep("p" + std::to_string(i), picture(10));
    ui::ImagePtr found = picture(1);
    EXPECT_TRUE(cache.find("http://gone/x.png", found)) << "a failed fetch is not tried again";
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(cache.bytes(), 400u);

    // A source that later gives a picture is no longer missing, and the other way round.
    cache.keep("http://gone/x.png", picture(5));
    EXPECT_TRUE(kept(cache, "http://gone/x.png"));
    cache.keep("http://gone/x.png", nullptr);
    EXPECT_TRUE(cache.find("http://gone/x.png", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(cache.bytes(), 400u);

    cache.clear();
    EXPECT_FALSE(cache.find("http://gone/x.png", found));
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(PictureCache, KeepsTheBytesOfSourcesUnderTheirOwnBudgetAndForgetsThemWithAFailure) {
    render::PictureCache cache(400, 10);
    cache.keep("a", picture(10));
    cache.keepSource("a", "0123");
    cache.keepSource("b", "456789");
    cache.keep("b", picture(10));
    ui::ImagePtr found;
    EXPECT_FALSE(cache.find("a", found)) << "its pixels went for b's";
    ASSERT_NE(cache.source("a"), nullptr) << "its bytes are within their budget";
    EXPECT_EQ(*cache.source("a"), "0123");
    cache.keepSource("c", "xyz");
    EXPECT_EQ(cache.source("b"), nullptr) << "b's were the least recently used";
    EXPECT_EQ(cache.sourceBytes(), 7u);

    // A source that later fails is a source without a picture: its old bytes are not drawn from.
    cache.keep("a", nullptr);
    EXPECT_EQ(cache.source("a"), nullptr);
    EXPECT_TRUE(cache.find("a", found));
    EXPECT_EQ(found, nullptr);
}

} // namespace
