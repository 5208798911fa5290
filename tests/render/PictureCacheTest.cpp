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

} // namespace
