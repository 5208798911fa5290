// Pages no honest site serves, as the fuzz targets found them: each is refused with a line in the log
// that says why, never laid out for seconds on the main loop; a picture in one is laid out at the
// size it is drawn at.
#include "tests/support/VeltaroTest.h"

#include "platform/core/RunLoop.h"

#include "platform/core/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/WebPage.h"
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Tables 44 deep cost more to lay out than a whole number of 64 bits holds; the refusal logged that
// cost converted into one, which is undefined (and printed a negative number).
TEST(HostilePageTest, TablesNestedFortyFourDeepAreRefusedWithTheirCostLogged) {
    std::string html;
    for (int i = 0; i < 44; ++i)
        html += "<table><tr><td>格</td><td>";
    html += "深";
    core::clearLog();
    EXPECT_EQ(ui::WebPage::make(html, "http://127.0.0.1:8080/news/1.html", 320), nullptr);
    const std::string kCost = "网页排版代价 ";
    std::string line;
    for (const auto& logged : core::logLines())
        if (logged.find(kCost) != std::string::npos) line = logged;
    ASSERT_FALSE(line.empty());
    const double cost = std::stod(line.substr(line.find(kCost) + kCost.size()));
    EXPECT_GT(cost, 9.3e18) << line;
    EXPECT_NE(line.find("不排版"), std::string::npos) << line;
}

// A JPEG with two frame headers: 8 × 2 before its scan, 16 × 65504 after it, behind a 0xff 0x00 that
// is data, not a marker. Taken for a segment, its "length" led the header reader to the second frame
// header, while the decoder reads the first: the page laid the picture out 65504 high and drew it 2.
const std::string kTwoFrames("\xff\xd8\xff\x00\x00\xff\xdb\x00\x43\x00\x10\x0b\x0c\x0e\x31\x0c"
                             "\x0a\x10\x11\x0d\x0e\x13\x11\x10\x13\x28\x18\x16\x16\x25\x1d\x28"
                             "\x3a\x41\x3d\x3c\x38\x37\x37\x34\x40\x48\x5c\x4e\x40\x44\x57\x45"
                             "\x37\x38\x00\x00\x00\x00\x00\x00\x00\x38\x50\x6d\x51\x57\x5f\x62"
                             "\x67\x68\x67\x3e\x4d\x31\x79\x70\x64\x78\x5c\x65\x67\x63\xff\xdb"
                             "\x00\x43\x01\x11\x12\x12\x18\x15\x18\x2f\x1a\x1a\x2f\x63\x42\x38"
                             "\x42\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
                             "\x63\x59\x63\x63\x63\x63\x63\x63\x63\x63\x2e\xfd\xdc\x04\x00\xb0"
                             "\x60\x00\x00\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
                             "\x63\x63\x63\xff\xc0\x00\x11\x08\x00\x02\x00\x08\x03\x01\x22\x00"
                             "\x02\x11\x01\x03\x11\x01\x64\x00\x68\xf5\xf6\xf7\xf8\xf9\xfa\xff"
                             "\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\xe0\x51\x57\x5f\x62\x67"
                             "\x68\x67\x3e\x4d\x31\x79\x70\x64\x78\x5c\x65\x67\x63\xff\xdb\x00"
                             "\x43\x01\x11\x12\x12\x18\x15\x18\x2f\x1a\x1a\x2f\x63\x42\x38\x42"
                             "\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63\x63"
                             "\x59\x63\x63\x63\x63\x63\x63\x63\x63\x2e\xfd\xdc\x04\x00\xdf\x63"
                             "\x63\x63\xff\xff\xc0\x00\x11\xd8\xff\xe0\x00\x10\x4a\x1f\x00\x00"
                             "\x00\x00\x00\x00\x00\x46\x49\x46\xff\xff\xff\x01\x00\x00",
                             286);

class HostilePictureTest : public support::VeltaroTest {};

TEST_F(HostilePictureTest, APagesPictureWithTwoFrameHeadersIsLaidOutAtTheSizeItIsDrawnAt) {
    const auto drawn = image::ImageDecoder::decode(kTwoFrames);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixelWidth(), 8);
    EXPECT_EQ(drawn->pixelHeight(), 2);
    const auto header = ui::ImageLoader::pictureSize(kTwoFrames);
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, (ui::Size{8, 2}));

    ui::WebPage::forgetPictures();
    ui::WebView::setPageLoader([](const std::string& url, std::function<void(ui::WebView::LoadedPage)> done) {
        core::RunLoop::main().post([url, done] {
            ui::WebView::LoadedPage page;
            page.ok = url.ends_with("two-frames.jpg");
            page.text = kTwoFrames;
            done(page);
        });
    });
    auto heightWith = [](const std::string& picture) {
        auto web = std::make_shared<ui::WebView>(ui::Rect(0, 0, 320, 100));
        web->loadHTMLString("<div id='d'><p>文字</p><p><img style='display:block' src='" + picture +
                                "'></p></div>",
                            "http://site/news/1.html");
        settle();
        return std::stoi(
            web->stringByEvaluatingJavaScriptFromString("document.getElementById('d').offsetHeight"));
    };
    EXPECT_EQ(heightWith("two-frames.jpg") - heightWith("gone.jpg"), 2);
    ui::WebView::setPageLoader({});
    ui::WebPage::forgetPictures();
}

} // namespace
