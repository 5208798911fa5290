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

// Past its budget the cache lets the least recently drawn pictures go, but none that the picture of
// the screen being drawn, or the one before it, drew: a screen whose pictures take more than the
// budget keeps them all while it shows them.
TEST(PictureCache, LetsGoTheLeastRecentlyDrawnPicturesThatNoRecentFrameDrew) {
    render::PictureCache cache(1000); // room for two pictures of 400 bytes, not three
    cache.beginFrame();
    for (const char* key : {"a", "b", "c"})
        cache.keep(key, picture(10));
    EXPECT_EQ(cache.count(), 3u) << "one screen shows all three";

    // The screen drawn again without c; then a new picture lets c go, and only c.
    cache.beginFrame();
    cache.beginFrame();
    EXPECT_TRUE(kept(cache, "a"));
    EXPECT_TRUE(kept(cache, "b"));
    cache.keep("d", picture(5));
    ui::ImagePtr gone;
    EXPECT_FALSE(cache.find("c", gone)) << "decoded anew when drawn again";
    EXPECT_EQ(cache.bytes(), 900u);

    // Kept again under a known key, a picture replaces the old one and is counted once; what this
    // frame drew stays, past the budget.
    cache.keep("d", picture(10));
    EXPECT_EQ(cache.bytes(), 1200u);
    EXPECT_EQ(cache.count(), 3u);

    // Two frames on, the least recently drawn goes until the new one fits.
    cache.beginFrame();
    cache.beginFrame();
    cache.keep("e", picture(5));
    EXPECT_FALSE(cache.find("a", gone));
    EXPECT_TRUE(kept(cache, "b"));
    EXPECT_TRUE(kept(cache, "d"));
    EXPECT_EQ(cache.bytes(), 900u);
}

TEST(PictureCache, SourcesWithoutAPictureAreRememberedUntilForgotten) {
    render::PictureCache cache(500);
    cache.keep("http://gone/x.png", nullptr);
    for (int i = 0; i < 5; ++i) {
        cache.beginFrame();
        cache.beginFrame();
        cache.keep("p" + std::to_string(i), picture(10));
    }
    ui::ImagePtr found = picture(1);
    EXPECT_TRUE(cache.find("http://gone/x.png", found)) << "bytes that cannot be decoded are not tried again";
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(cache.bytes(), 400u);

    // A source that later gives a picture is no longer missing, and the other way round.
    cache.keep("http://gone/x.png", picture(5));
    EXPECT_TRUE(kept(cache, "http://gone/x.png"));
    cache.keep("http://gone/x.png", nullptr);
    EXPECT_TRUE(cache.find("http://gone/x.png", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(cache.bytes(), 400u);

    // Forgotten (new bytes came for it), it is decoded anew.
    cache.forget("http://gone/x.png");
    EXPECT_FALSE(cache.find("http://gone/x.png", found));
    cache.clear();
    EXPECT_FALSE(cache.find("p4", found));
    EXPECT_EQ(cache.bytes(), 0u);
}

} // namespace
