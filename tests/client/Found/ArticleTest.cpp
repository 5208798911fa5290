/*
 * Opens an article screen on a navigation stack against the test server and checks its requests,
 * texts, layout, sharing and links. The fixture puts an empty screen at the bottom, and open()
 * pushes an article that knows its id, title, time, summary and picture; the body and the related
 * news come by request. Layout hangs on higeh(), the bottom of the body, from which the share bar,
 * the rows and the scroll height are measured. Faults and screen sizes must be set before the
 * open() they are to affect, since it settles the screen before returning.
 */
#include "DiscoveryFixture.h"

#include "client/Found/Controllers/FoundDetailViewController.h"
#include "client/Found/Controllers/FoundWebViewController.h"
#include "client/Found/View/CustomFenXiangView.h"
#include "platform/ui/WebLinks.h"

#include <cstdlib>

namespace {

class ArticleTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        show(std::make_shared<ui::ViewController>());
    }
    // The setters run before the push, because the screen builds itself from these texts. The
    // title holds an entity on purpose: "标题&nbsp;一" must reach the label as "标题 一".
    std::shared_ptr<FoundDetailViewController> open(const std::string& id,
                                                    const std::string& summary = "摘要") {
        auto article = std::make_shared<FoundDetailViewController>();
        article->setInfoContentPKID(id);
        article->setInfoContentTitle("标题&nbsp;一");
        article->setInfoContentTime("2024-07-08 10:00:00");
        article->setInfoContentSummary(summary);
        article->setInfoContentImgUrl("http://pictures/1.png");
        m_nav->pushViewController(article, false);
        settle();
        return article;
    }
    // Picks the related rows out of the head view by their type, in subview order. Tests index the
    // result, so that order has to match the order of the news in the reply.
    static std::vector<std::shared_ptr<CustomFenXiangView>> related(FoundDetailViewController& article) {
        std::vector<std::shared_ptr<CustomFenXiangView>> rows;
        for (const auto& view : article.headView()->subviews())
            if (auto row = std::dynamic_pointer_cast<CustomFenXiangView>(view)) rows.push_back(row);
        return rows;
    }
    // Asks the loaded page for its own height, so the layout checks hold for whatever the body
    // renders to. A reply that is no number reads as 0.
    static double bodyHeight(FoundDetailViewController& article) {
        return std::atof(
            article.webView()->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight").c_str());
    }
};

} // namespace

TEST_F(ArticleTest, TheArticleIsBuiltWithItsBodyShareBarAndRelatedNews) {
    auto article = open("900101", "暑期&amp;课程&nbsp;覆盖");
    ASSERT_TRUE(article->webView());
    EXPECT_EQ(requestsTo("NewsWebService.asmx/GetNewsContent")[0].form,
              (server::FormFields{{"NewsID", "900101"}}));
    EXPECT_TRUE(shows("标题 一"));
    // The share title turns &amp; into a space as well as &nbsp;, unlike a related row's label,
    // which shows "&" for it.
    EXPECT_EQ(article->shareTitle(), "暑期 课程 覆盖");
    const std::string& html = article->webView()->loadedHTML();
    // Searching backwards from position 0 can only match at the very start, so 0 means the style
    // block opens the page.
    EXPECT_EQ(html.rfind("<style>*{font-size:18px;line-height:26px;}", 0), 0u);
    EXPECT_NE(html.find("img{max-width:100% !important;"), std::string::npos) << "the doubled percent is one";
    EXPECT_NE(html.find("咨询电话：400-820-1234"), std::string::npos);

    // Three more school news are related; each row lies 60 points under the one before.
    const auto rows = related(*article);
    ASSERT_EQ(rows.size(), 3u);
    const double higeh = article->higeh();
    EXPECT_EQ(higeh, article->webView()->frame().y() + bodyHeight(*article));
    ASSERT_TRUE(article->shareBar());
    EXPECT_EQ(article->shareBar()->frame().y(), higeh);
    // Rows start 80 points below the body, so the second lies at higeh + 140 and the third at
    // higeh + 200. The scroll height, higeh + 270, then leaves 70 points from the top of the last
    // row.
    EXPECT_EQ(rows[1]->frame().y(), higeh + 80 + 60);
    EXPECT_EQ(rows[0]->labelTitle()->text(), "暑期课程表 发布");
    EXPECT_EQ(rows[0]->labelTime()->text(), "2024-07-07 10:00:00");
    EXPECT_EQ(article->ScrollView()->contentSize().height, higeh + 90 + 3 * 60);
    EXPECT_EQ(requestCount("NewsWebService.asmx/GetNewsMore"), 1);
}

TEST_F(ArticleTest, ContentHeightAllowanceByScreenAndWithoutRelatedNews) {
    struct Case {
        double height;
        double allowance;
    };
    // Only the height varies. Without related rows the content ends 90 points below the body plus
    // the allowance: higeh + 105 at 667 and higeh + 80 at 480.
    for (const auto& c : {Case{568, 0}, Case{667, 15}, Case{736, 15}, Case{480, -10}}) {
        ui::Screen::setSize({320, c.height});
        auto article = open("900105");
        EXPECT_TRUE(related(*article).empty());
        ASSERT_TRUE(article->shareBar()) << "the share bar shows without related news";
        EXPECT_EQ(article->ScrollView()->contentSize().height, article->higeh() + 90 + c.allowance)
            << c.height;
        m_nav->popViewController(false);
        settle();
    }
    // The screen size is shared by the whole process, so it is put back for the tests that follow.
    ui::Screen::reset();
}

// The tap reuses the same controller instead of pushing a second one: its id, title, time and
// summary are replaced by the row's, and both requests go out again for the new id.
TEST_F(ArticleTest, ARelatedRowLoadsThatArticleWithItsOwnTexts) {
    auto article = open("900101");
    related(*article)[2]->button()->tap();
    settle();
    EXPECT_EQ(article->InfoContentPKID(), "900104");
    EXPECT_TRUE(shows("线上题库上线每月一测"));
    EXPECT_TRUE(shows("2024-07-05 10:00:00"));
    EXPECT_TRUE(shows("每月一测帮助学员检验一个月的学习成果。"));
    EXPECT_EQ(article->shareTitle(), "每月一测帮助学员检验一个月的学习成果。");
    EXPECT_EQ(requestCount("NewsWebService.asmx/GetNewsMore"), 2) << "once per build";
    EXPECT_EQ(requestsTo("NewsWebService.asmx/GetNewsContent").back().form,
              (server::FormFields{{"NewsID", "900104"}}));
    EXPECT_EQ(related(*article).size(), 3u);
}

// The related rows are server texts: their entities are read for the row and for the article it opens,
// and an article that does not come shows no body, never the one it was listed under.
TEST_F(ArticleTest, ARelatedRowShowsItsTitleReadAndOpensNothingOfTheArticleBefore) {
    injectFault(
        "NewsWebService.asmx/GetNewsMore",
        server::Fault::bareText(R"([{"InfoContentPKID":"900199","InfoContentTitle":"固定收益&amp;)"
                                R"(衍生品&#8220;速览&#8221;","InfoContentReliseTime":"2024-07-01"}])"));
    auto article = open("900101");
    // Makes sure the first body did hold the phone line; otherwise its absence after the tap would
    // prove nothing.
    ASSERT_NE(article->webView()->loadedHTML().find("咨询电话"), std::string::npos);
    const auto rows = related(*article);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->labelTitle()->text(), "固定收益&衍生品\u201C速览\u201D");

    rows[0]->button()->tap();
    settle();
    EXPECT_TRUE(shows("固定收益&衍生品\u201C速览\u201D"));
    EXPECT_EQ(article->InfoContentContent(), "");
    EXPECT_EQ(article->webView()->loadedHTML().find("咨询电话"), std::string::npos);
}

TEST_F(ArticleTest, SharingAnswersSuccessAndFailure) {
    auto article = open("900101", "暑期&amp;课程");
    auto& social = services::SocialClient::shared();
    article->shareBar()->wxButton()->tap();
    ASSERT_TRUE(social.isShareSheetOpen());
    const auto& content = social.sharedContents().back();
    // The shared text is the prefix, the cleaned summary, three spaces and the page address, while
    // the title carries the summary alone.
    EXPECT_EQ(content.content, "Veltaro网校:暑期 课程   " + server().baseUrl() + "news/900101.html");
    EXPECT_EQ(content.title, "暑期 课程");
    EXPECT_EQ(content.url, server().baseUrl() + "news/900101.html");
    EXPECT_EQ(content.imageUrl, "http://pictures/1.png");
    EXPECT_EQ(content.mediaType, 2);
    social.scriptShareResult(services::SocialClient::ShareState::Success);
    settle();
    EXPECT_EQ(alertText(), "温馨提示/分享成功");
    dismissAlert();

    // Here the result is scripted before the tap, whereas the success above was scripted with the
    // sheet already open; both orders must lead to an alert.
    social.scriptShareResult(services::SocialClient::ShareState::Fail);
    article->shareBar()->wxButton()->tap();
    settle();
    EXPECT_EQ(alertText(), "温馨提示/分享失败");
    dismissAlert();

    // Cancelling is silent. The earlier alerts were dismissed, so one found here could only come
    // from this share.
    social.scriptShareResult(services::SocialClient::ShareState::Cancel);
    article->shareBar()->wxButton()->tap();
    settle();
    EXPECT_FALSE(ui::AlertCenter::shared().top());
}

TEST_F(ArticleTest, ABodyLinkOpensItsPageAndComingBackRebuildsTheArticle) {
    auto article = open("900101");
    // Holding the old scroll view keeps it alive, so the new one cannot sit at the same address
    // and pass for it.
    auto before = article->ScrollView();
    const std::string body = article->webView()->loadedHTML();
    ASSERT_TRUE(ui::tapLinkWithText(*article->webView(), "暑期课程表"));
    settle();
    auto page = topAs<FoundWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->strURL(), server().baseUrl() + "news/900102.html")
        << "the site addresses its links back at itself";
    EXPECT_EQ(article->webView()->loadedHTML(), body) << "the article does not follow the link";

    page->goBack();
    settle();
    EXPECT_EQ(top(), article);
    EXPECT_TRUE(core::logContains("－－－－－接收到通知------"));
    EXPECT_FALSE(before->superview()) << "the old article view is gone";
    ASSERT_TRUE(article->ScrollView());
    EXPECT_NE(article->ScrollView(), before);
    EXPECT_TRUE(article->ScrollView()->superview());
    // A rebuild must not add a second observer, or the next return would be handled twice.
    EXPECT_EQ(core::NotificationCenter::defaultCenter().observerCount("tongzhi"), 1u);
    EXPECT_EQ(requestCount("NewsWebService.asmx/GetNewsContent"), 2);
    EXPECT_EQ(requestCount("NewsWebService.asmx/GetNewsMore"), 2) << "once per build";
}

TEST_F(ArticleTest, AFailedRelatedRequestStillLetsTheArticleScroll) {
    injectFault("NewsWebService.asmx/GetNewsMore", server::Fault::of(server::Fault::Kind::Http500));
    auto article = open("900101");
    EXPECT_FALSE(article->shareBar());
    EXPECT_EQ(article->ScrollView()->contentSize().height, article->higeh() + 90);

    // A body longer than the screen: its lower part, past the first screen, still takes taps.
    std::string body;
    // Forty paragraphs should outgrow the screen; the ASSERT_GT below confirms it, as a short body
    // would not test the lower part.
    for (int i = 0; i < 40; ++i)
        body += "<p>第" + std::to_string(i) + "段：暑期课程覆盖CFA、证券从业、银行从业等十二个考试项目。</p>";
    injectFault("NewsWebService.asmx/GetNewsContent",
                server::Fault::bareText(R"([{"InfoContentContent":")" + body + R"(","InfoContentUrl":""}])"));
    injectFault("NewsWebService.asmx/GetNewsMore", server::Fault::of(server::Fault::Kind::Http500));
    auto longer = open("900101");
    ASSERT_GT(longer->higeh(), ui::Screen::height());
    EXPECT_GE(longer->headView()->frame().height(), longer->higeh()) << "the whole body takes taps";
}
