#include "ServerTestFixture.h"

namespace {

using servertest::ServerTest;

constexpr double kStart = 1767225600; // 2026-01-01 08:00:00 in the school's zone

class LiveMethodsTest : public ServerTest {
protected:
    nlohmann::json live(const std::string& method, const std::vector<std::string>& keys,
                        const std::vector<core::OptText>& values) {
        return json(call("LiveService.asmx/" + method, "Student", keys, values, true));
    }
    nlohmann::json index(const char* student) { return live("GetLiveIndex", {"StudentID"}, {student}); }
    nlohmann::json detail(const char* liveID) {
        return live("GetLiveDetails", {"StudentID", "LiveID"}, {"10001", liveID});
    }
    nlohmann::json book(const char* liveID) {
        return live("SetLiveBook", {"StudentID", "LiveID"}, {"10003", liveID});
    }
};

// The lives are set out from the moment the server first served them and go through their stages as
// its clock goes on: the live a minute ahead is bookable, then on air at the same begin time.
TEST_F(LiveMethodsTest, LivesKeepTheirTimesAsTheClockGoesOn) {
    school().setNow(kStart);
    const auto home = index("10001");
    ASSERT_EQ(home["ListLivePro"].size(), 12u);
    EXPECT_EQ(home["ListLivePro"][1],
              (nlohmann::json{{"ProID", "41"}, {"ProName", "FRM"}, {"ProLiveCount", "0"}}));
    const auto next = home["LiveLatest"][0];
    EXPECT_EQ(next["LiveID"], "8031");
    EXPECT_EQ(next["LiveBeginTime"], "2026/01/01 08:01:00");
    EXPECT_EQ(home["LiveTop"]["LiveID"], "8031");

    school().setNow(kStart + 30);
    EXPECT_EQ(book("8031")["ResultState"], "1");
    school().setNow(kStart + 61);
    EXPECT_EQ(detail("8031")["LiveBeginTime"], "2026/01/01 08:01:00");
    const auto late = book("8031");
    EXPECT_EQ(late["ResultState"], "0");
    const auto started = live("SetLiveBook", {"StudentID", "LiveID"}, {"10001", "8031"});
    EXPECT_EQ(started["ResultState"], "-1");
    EXPECT_EQ(started["ResultStr"], "直播已开始，无法预约");
}

TEST_F(LiveMethodsTest, TimeFormsPagesAndDetails) {
    school().setNow(kStart);
    // One-digit hours, months and days, as some lives are written.
    EXPECT_EQ(detail("8035")["LiveBeginTime"], "2026/01/03 9:00:00");
    std::map<std::string, std::string> review;
    const auto home = index("10001");
    for (const auto& row : home["LiveReview"])
        review[row["LiveID"]] = row["LiveBeginTime"];
    EXPECT_EQ(review["8038"], "2025/12/5 08:00:00");
    EXPECT_EQ(review["8040"], "2025/12/12 8:00:00");

    const auto page = [&](const char* number) {
        return live("GetLiveListByPage", {"StudentID", "ProID", "Page"}, {"10001", "40", number});
    };
    EXPECT_EQ(page("1")["PageCount"], "3");
    EXPECT_EQ(page("1")["LiveList"].size(), 3u);
    EXPECT_EQ(page("3")["LiveList"].size(), 2u);

    const auto intro = detail("8031");
    const std::string content = intro["LiveContent"];
    EXPECT_EQ(content.find("{site}"), std::string::npos);
    EXPECT_NE(
        content.find("http://127.0.0.1:" + std::to_string(school().port()) + "/images/live/8031_intro.png"),
        std::string::npos);
    EXPECT_FALSE(intro["LiveRecommend"].empty());
    // A live alone on its line recommends nothing, and says so by leaving the key out.
    EXPECT_FALSE(detail("8039").contains("LiveRecommend"));
    EXPECT_EQ(detail("8032")["LivePastUrl"], "");
}

TEST_F(LiveMethodsTest, TheSiteServesTheLivesPages) {
    const std::string share = detail("8031")["LiveShareUrl"];
    const std::string files = detail("8031")["LiveDownUrl"];
    for (const auto& address : {share, files}) {
        const auto path = address.substr(address.find('/', 7));
        const auto page = m_client->Get(path.c_str());
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
    }
}

} // namespace
