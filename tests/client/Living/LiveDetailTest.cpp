/*
 * Opens the live detail screen on the fixture's server and follows it through loading, booking,
 * replay, recommendations and sharing. A test sets the live's id, pushes the screen and reads the
 * result from its views, from the logged requests and from the alert on show. Late replies are
 * held or imitated by hand, to show that the screen keeps to the live it was last asked for. The
 * layout and text helpers at the end are static, so they run as a plain TEST without the fixture.
 */
#include "client/Found/Controllers/WebViewController.h"
#include "client/Living/Controllers/LiveDetailViewController.h"
#include "tests/client/Living/LivingFixture.h"

namespace {

constexpr const char* kDetail = "LiveService.asmx/GetLiveDetails";
constexpr const char* kBook = "LiveService.asmx/SetLiveBook";

class LiveDetailTest : public LivingTest {
protected:
    // The id goes in before the push, since the push sends the detail request that carries it.
    std::shared_ptr<LiveDetailViewController> open(const std::string& liveID) {
        auto detail = std::make_shared<LiveDetailViewController>();
        detail->setLiveID(liveID);
        show(std::make_shared<ui::ViewController>());
        return push(detail);
    }
    // Looks at direct subviews and adds 1 for a view that casts to a table. More than one means
    // that a reload laid a new table over the old.
    int tablesOn(LiveDetailViewController& detail) const {
        int tables = 0;
        for (const auto& view : detail.view()->subviews())
            tables += std::dynamic_pointer_cast<ui::TableView>(view) != nullptr;
        return tables;
    }
};

TEST_F(LiveDetailTest, SignedOutTheDetailStillLoadsAndShowsTheLive) {
    signOutFully();
    auto detail = open("8031");
    ASSERT_EQ(requestCount(kDetail), 1);
    // Without a student the first parameter is sent as the text "(null)", not left out, and the
    // server still answers with the live.
    EXPECT_EQ(requestsTo(kDetail)[0].paramValues[0], "(null)");
    EXPECT_EQ(detail->lab()->text(), "CFA");
    // The title is cleaned as the lecturer line under it: "&amp;" reads as a blank on this screen.
    EXPECT_EQ(detail->LiveTitle()->text(), "CFA一级固定收益 衍生品速览");
    EXPECT_EQ(detail->liveTime()->text(), "2026/01/01");
    EXPECT_EQ(detail->periodTime()->text(), "08:01 - 09:01");
    EXPECT_EQ(detail->playbackButton()->currentTitle(), "立即预约");
    EXPECT_EQ(detail->playbackButton()->currentBackgroundImage()->name(), "立即预约@2x.png");
    EXPECT_EQ(detail->shareTitle(), "CFA:CFA一级固定收益 衍生品速览");
    // The introduction is wrapped and styled as it stands, and the footer follows it.
    EXPECT_NE(detail->contentWeb()->loadedHTML().find("p {width:ScreenWidthpx !important;}img{max-width:100% "
                                                      "!important; height:auto !important;}</style><div "
                                                      "id='contentdiv'> <p>"),
              std::string::npos);
    // The page is as tall as its introduction's element, 40 more on this screen, the footer under it.
    ASSERT_TRUE(detail->footView());
    // Read as float so that the header's height is added in that type too, which keeps the exact
    // comparison with higeh from failing on rounding. An element 100 high under a header of 500
    // gives a page frame of 140, a higeh of 600 and a footer starting at 600.
    const float h = std::stof(detail->contentWeb()->stringByEvaluatingJavaScriptFromString(
        LiveDetailViewController::kHeightScript));
    EXPECT_GT(h, 26);
    EXPECT_EQ(detail->contentWeb()->frame().height(), h + 40.0);
    EXPECT_EQ(detail->higeh(), h + static_cast<float>(detail->headView()->frame().height()));
    EXPECT_EQ(detail->footView()->frame().y(), detail->higeh());
    // The page runs past its element by the body's margins, into the footer's top, which lets it show.
    const double page = detail->contentWeb()->pageHeight();
    EXPECT_GT(page, h);
    EXPECT_LE(page, detail->contentWeb()->frame().height());
    EXPECT_EQ(detail->footView()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(detail->tableView()->tableHeaderView(), detail->bigView());
    EXPECT_TRUE(detail->tableView()->numberOfRowsInSection(0) > 0);

    ASSERT_TRUE(ui::query::tap(detail->playbackButton()));
    settle();
    EXPECT_TRUE(presented());
    EXPECT_EQ(requestCount(kBook), 0);
}

TEST_F(LiveDetailTest, BookingShowsTheServersMessageForASecondAndAHalf) {
    signIn("10003");
    auto detail = open("8031");
    ASSERT_TRUE(ui::query::tap(detail->playbackButton()));
    settle();
    EXPECT_EQ(alertText(), "提示/预约成功，请准时参加");
    EXPECT_EQ(detail->playbackButton()->currentTitle(), "已预约");
    EXPECT_EQ(detail->playbackButton()->currentBackgroundImage()->name(), "已预约@2x.png");
    // One second is inside the alert's second and a half, two are past it; the alert goes without
    // the test dismissing it.
    advance(1);
    EXPECT_EQ(alertText(), "提示/预约成功，请准时参加");
    advance(1);
    EXPECT_EQ(alertText(), "");
    // Booked, the button books nothing more and asks for no sign-in.
    ASSERT_TRUE(ui::query::tap(detail->playbackButton()));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/您已预约过该直播课程，不能重复预约");
    EXPECT_EQ(requestCount(kBook), 1);
}

TEST_F(LiveDetailTest, ReplaysAndLivesOpenPagesTitledWithTheLine) {
    signIn("10001");
    auto detail = open("8034");
    EXPECT_EQ(detail->playbackButton()->currentTitle(), "查看回放");
    ASSERT_TRUE(ui::query::tap(detail->playbackButton()));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/暂无回放视频");
    dismissAlert();

    detail->setLiveID("8033");
    m_nav->popViewController(false);
    push(detail);
    ASSERT_TRUE(ui::query::tap(detail->playbackButton()));
    settle();
    auto page = topAs<WebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleH(), "CFA");
    EXPECT_NE(page->strURL().find("live/replay/8033.html"), std::string::npos);
    // Coming back loads the live anew in one table, under one bar.
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(tablesOn(*detail), 1);
    // One request for each of three appearances: the first push with 8034, the second with 8033,
    // and the return from the replay page.
    EXPECT_EQ(requestCount(kDetail), 3);
}

TEST_F(LiveDetailTest, ARecommendationReplacesTheContentAndALatePageBuildsNothing) {
    auto detail = open("8031");
    const auto table = detail->tableView();
    const auto firstPage = detail->contentWeb();
    const auto firstFooter = detail->footView();
    const std::string next = detail->tableArray()[0]["LiveRecommendID"].text();
    ASSERT_FALSE(next.empty());
    table->tapRow({0, 0});
    settle();
    EXPECT_EQ(detail->liveID(), next);
    EXPECT_EQ(detail->bigDic()["LiveID"].text(), next);
    EXPECT_EQ(detail->tableView(), table);
    EXPECT_NE(detail->contentWeb(), firstPage);
    const auto footer = detail->footView();
    EXPECT_NE(footer, firstFooter);
    // Plays the old page finishing late. The screen has to tell it from the current page, or it
    // would build another footer from a height that belongs to the former live.
    detail->webViewDidFinishLoad(*firstPage);
    EXPECT_EQ(detail->footView(), footer);
}

TEST_F(LiveDetailTest, AnAnswerForALiveNoLongerShownIsDropped) {
    auto detail = open("8031");
    const std::string first = detail->tableArray()[0]["LiveRecommendID"].text();
    const std::string second = detail->tableArray()[1]["LiveRecommendID"].text();
    injectFault(kDetail, server::Fault::delay(0.5));
    detail->tableView()->tapRow({0, 0});
    // No settle() between the taps: the second id is asked for before the first answer is in.
    // Accepting that answer when it is released would show the first live's data under the
    // second's id.
    detail->tableView()->tapRow({0, 1});
    settle();
    server().releaseDelayed();
    settle();
    EXPECT_NE(first, second);
    EXPECT_EQ(detail->liveID(), second);
    EXPECT_EQ(detail->bigDic()["LiveID"].text(), second);
}

TEST_F(LiveDetailTest, SharingSaysHowItWent) {
    auto detail = open("8031");
    auto& social = services::SocialClient::shared();
    social.scriptShareResult(services::SocialClient::ShareState::Success);
    ASSERT_TRUE(ui::query::tap(detail->fenxiangButton()));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/分享成功");
    dismissAlert();
    ASSERT_EQ(social.sharedContents().size(), 1u);
    const auto& content = social.sharedContents()[0];
    EXPECT_EQ(content.content, "Veltaro网校:" + detail->shareTitle() + "   " + detail->shareUrl());
    ASSERT_TRUE(content.image);
    EXPECT_NE(content.image->url.find("images/live/8031.png"), std::string::npos);
    EXPECT_EQ(content.mediaType, 2);
    social.scriptShareResult(services::SocialClient::ShareState::Fail);
    ASSERT_TRUE(ui::query::tap(detail->fenxiangButton()));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/分享失败");
}

TEST(LiveDetailLayout, FooterBandsScreenHeightsAndClockTexts) {
    // The footer height goes in steps: introductions of 0 and 79 give 350, 80 and 150 give 400,
    // and 150.5 already gives 450, so 150 itself belongs to the middle step.
    const std::pair<double, double> bands[] = {{0, 350},   {79, 350},    {80, 400},
                                               {150, 400}, {150.5, 450}, {200, 450}};
    for (const auto& [intro, foot] : bands)
        EXPECT_EQ(LiveDetailViewController::footHeight(intro), foot) << intro;
    // The introduction's height has a ceiling: 2000 characters at width 320 still give 200.
    EXPECT_EQ(LiveDetailViewController::teacherIntroHeight(std::string(2000, 'x'), 320), 200);

    struct Case {
        double screen;
        double y;
        double height;
        float higeh;
    };
    // A 500-point header block and a page of 300.
    const Case cases[] = {{568, 500, 340, 800}, {667, 430, 370, 760}, {736, 400, 400, 730}};
    // On the taller screens the page starts inside the header block and is longer by as much. At
    // 568 it starts at 500 and is 40 longer than its 300; at 667 it starts 70 higher and is 70
    // longer, with higeh 40 below 800; at 736 these shifts are 100, 100 and 70. In the last two
    // the page frame still ends at 800.
    for (const auto& c : cases) {
        const auto place = LiveDetailViewController::contentPlace(c.screen, 320, 500, 300);
        EXPECT_EQ(place.frame.y(), c.y) << c.screen;
        EXPECT_EQ(place.frame.height(), c.height) << c.screen;
        EXPECT_EQ(place.higeh, c.higeh) << c.screen;
    }

    // The clock is the part after the blank without its seconds. No zero is added, a text without
    // a blank gives an empty clock, and an hour with no minutes stays as it is.
    const std::pair<const char*, const char*> clocks[] = {{"2015/07/20 14:00:00", "14:00"},
                                                          {"2015/07/20 9:00:00", "9:00"},
                                                          {"2015/07/20", ""},
                                                          {"", ""},
                                                          {"2015/07/20 9", "9"}};
    for (const auto& [time, clock] : clocks)
        EXPECT_EQ(LiveDetailViewController::clockText(time), clock) << time;
}

} // namespace
