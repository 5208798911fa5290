// Pictures from a host that is slow to send them, met through the real `veltaro`: at the prompt and
// in a script with its shots. The discovery home's three banners are large pictures on a host of the
// test's own.
#include "platform/core/FileUtil.h"
#include "platform/image/ImageDecoder.h"
#include "tests/shell/BannerSite.h"
#include "tests/shell/ShellProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using shelltest::BannerSite;

// Whether the picture of the screen in the file (at twice its points) shows a banner's large
// picture at the point, in points, where the first banner lies.
bool showsABanner(const std::string& file) {
    const auto bytes = core::readWholeFile(file);
    const auto picture = bytes ? image::ImageDecoder::decode(*bytes) : nullptr;
    if (!picture || picture->pixelWidth() < 640) return false;
    const int x = 2 * 160, y = 2 * 120;
    const auto* pixel = &picture->pixels()[(static_cast<std::size_t>(y) * picture->pixelWidth() + x) * 4];
    for (int channel = 0; channel < 3; ++channel)
        if (std::abs(pixel[channel] - support::PictureHost::kLargeColour[channel]) > 30) return false;
    return true;
}

// At the prompt, three large banners from a host that holds them: each command typed meanwhile is
// answered while the host still holds them all, and once they have come, pictures of the screen draw
// them from what the application fetched: one request a banner, however often the screen is drawn.
TEST(SlowPictures, AtThePromptLargeBannersHoldNoCommandAndAreFetchedOnce) {
    BannerSite site("stalled/large/");
    ASSERT_TRUE(site.started());
    shelltest::TemporaryFolder folder;
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!veltaro.start({"--base-url", site.baseUrl()}, false, why)) GTEST_SKIP() << why;
    veltaro.write("tap @160,507\nwaitfor 发现 60\n");
    ASSERT_TRUE(site.pictures.waitForStalled(3, 120)) << veltaro.output();
    veltaro.write("screen\n");
    ASSERT_TRUE(veltaro.waitFor("FoundViewController\n", 120)) << veltaro.output();
    EXPECT_EQ(site.pictures.waiting(), 3) << "answered while the host held every banner";

    site.pictures.release();
    ASSERT_TRUE(BannerSite::untilTheFirstBannerCame(veltaro)) << veltaro.output();
    const std::string first = folder.path() + "/first.png", second = folder.path() + "/second.png";
    veltaro.write("shot " + first + "\nshot " + second + "\n");
    veltaro.closeInput();
    EXPECT_EQ(veltaro.waitForExit(120), 0) << veltaro.output();
    for (const char* banner : BannerSite::kBanners)
        EXPECT_EQ(site.pictures.requests(std::string("stalled/large/") + banner), 1) << banner;
    EXPECT_TRUE(showsABanner(first));
    EXPECT_TRUE(showsABanner(second));
}

// A script's shots hold the pictures of the screen they show when the host sends them a second and
// a half late, though the script's own time does not move meanwhile.
TEST(SlowPictures, AScriptsShotsHoldThePicturesOfAHostThatAnswersLate) {
    BannerSite site("late/large/");
    ASSERT_TRUE(site.started());
    shelltest::TemporaryFolder folder;
    const std::string script = folder.path() + "/late.vsh", shots = folder.path() + "/shots";
    std::ofstream(script) << "tap @160,507\nexpect 发现\n";
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!veltaro.start({"--base-url", site.baseUrl(), "--script", script, "--shots", shots}, false, why))
        GTEST_SKIP() << why;
    ASSERT_EQ(veltaro.waitForExit(120), 0) << veltaro.output();
    std::string last;
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        if (entry.path().extension() == ".png") last = std::max(last, entry.path().string());
    ASSERT_FALSE(last.empty());
    EXPECT_TRUE(showsABanner(last)) << last;
}

// At the prompt, a banner held by its host, however long, never lets settling end before the
// application's own request has its reply: after a relaunch whose start-up request the server
// answers late, the next command sees the first screen it leads to.
TEST(SlowPictures, AtThePromptAPendingPictureNeverEndsSettlingBeforeTheApplicationsRequest) {
    BannerSite site("stalled/large/");
    ASSERT_TRUE(site.started());
    shelltest::ShellProcess veltaro;
    std::string why;
    if (!veltaro.start({"--base-url", site.baseUrl()}, false, why)) GTEST_SKIP() << why;
    veltaro.write("tap @160,507\nwaitfor 发现 60\n");
    ASSERT_TRUE(site.pictures.waitForStalled(3, 120)) << veltaro.output();
    site.server().setFault("AppActionName.asmx/GetPublicLogin", server::Fault::delay(3));
    veltaro.write("relaunch\nscreen\ndefaults looked\n");
    ASSERT_TRUE(veltaro.waitFor("looked=", 120)) << veltaro.output();
    EXPECT_EQ(veltaro.output().find("start-up switch request"), std::string::npos) << veltaro.output();
    EXPECT_EQ(site.pictures.waiting(), 3) << "the banners were still on their way";
    veltaro.closeInput();
    EXPECT_EQ(veltaro.waitForExit(120), 0) << veltaro.output();
}

} // namespace
