/*
 * Plays a student's work in the question bank: drawing sets, answering, handing in, collecting
 * favourites, paging through papers and following projects. The helpers send unsigned requests and
 * return parsed JSON. draw yields the paper and question IDs that answer and card need, so a test
 * draws first. The server keeps what it is told between calls, and the tests read each effect back
 * through another method, such as the card or the wrong-question book.
 */
#include "ServerTestFixture.h"

#include <algorithm>

namespace {

using servertest::ServerTest;

// The practice tests share this student; the test on projects uses another, who follows none at
// the start.
constexpr const char* kStudent = "10002";
// A knowledge point of the seeded securities project with one single-choice question (right
// answer "C"), and its project.
constexpr const char* kKnowledgePoint = "100011";
constexpr const char* kProject = "1401";

class QuestionBankTest : public ServerTest {
protected:
    // Every value goes into one parameter text in the "Student" field, so keys and values must
    // have the same length and order.
    nlohmann::json bank(const std::string& method, const std::vector<std::string>& keys,
                        const std::vector<core::OptText>& values) {
        return json(call("AppQuestionBank.asmx/" + method, "Student", keys, values, false));
    }
    // Leaves the filters blank except for the knowledge point. The count is an upper limit: asking
    // for 5 where there is one question gives a set of one.
    nlohmann::json draw(const std::string& knowledgePoint, const std::string& count) {
        return bank(
            "GetQuestionNum",
            {"UserId", "QType", "QCulty", "QIsTop", "NumSId", "NumCId", "NumCCId", "NumKId", "Numval", "Pro"},
            {kStudent, "", "", "", "", "", "", knowledgePoint, count, kProject});
    }
    // The letters sent as QuesRightAns are the ones the student ticked, not the right answer.
    nlohmann::json answer(const std::string& paper, const std::string& question, const std::string& letters) {
        return bank("GetTestPaperAnsSingle", {"UserId", "TestPaperID", "QuestionPKID", "QuesRightAns"},
                    {kStudent, paper, question, letters});
    }
    nlohmann::json card(const std::string& paper) {
        return bank("GetTestPaperAnswerCard", {"UserId", "TestPPKID"}, {kStudent, paper});
    }
};

// A practice set goes through its whole life: drawn under a new id, answered (the answers feed
// the card and the wrong-question book), handed in with its time, and started anew.
TEST_F(QuestionBankTest, PracticeSetFromDrawToReport) {
    const auto first = draw(kKnowledgePoint, "5");
    ASSERT_EQ(first.size(), 1u);
    const std::string paper = first[0]["TestPaperID"];
    const std::string question = first[0]["QuestionPKID"];
    EXPECT_EQ(first[0]["QuesAnswerType"], "2");
    // This second draw leaves another set with the same question behind, so later steps name their
    // set by its ID.
    EXPECT_NE(draw(kKnowledgePoint, "5")[0]["TestPaperID"], paper) << "every draw is a set of its own";

    EXPECT_EQ(answer(paper, question, "B")["ResultState"], "1");
    auto entries = card(paper);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["QuesIsDone"], "1");
    // "2" marks a wrong answer here; a right one gives "1", as the multiple-choice test shows.
    EXPECT_EQ(entries[0]["AnswerIsRight"], "2");
    EXPECT_EQ(
        bank("GetQuestionTestIdNumInfo", {"UserId", "TestPPKID"}, {kStudent, paper})[0]["QuesUserAnswer"],
        "B");

    // KeyType "4" says that KeyID is a knowledge point. The favourites are asked for in the same
    // way.
    const auto wrong =
        bank("GetUserWrongQuesInfo", {"UserID", "KeyID", "KeyType"}, {kStudent, kKnowledgePoint, "4"});
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong[0]["TestPaperAns"], "B");
    EXPECT_EQ(wrong[0]["QuesRightAns"], "C");
    EXPECT_EQ(wrong[0]["KeyPContent"][0]["KeyPAuthor"], "名师解析");
    const auto retry = bank("GetWrongQuestionTest", {"UserID", "KeyID", "KeyType", "Numval", "Pro"},
                            {kStudent, kKnowledgePoint, "4", "5", kProject});
    ASSERT_EQ(retry.size(), 1u);
    EXPECT_EQ(retry[0]["QuestionPKID"], question);

    // A right answer takes the question out of the wrong-question book.
    answer(paper, question, "C");
    EXPECT_TRUE(bank("GetUserWrongQuesInfo", {"UserID", "KeyID", "KeyType"}, {kStudent, kKnowledgePoint, "4"})
                    .empty());

    EXPECT_EQ(bank("GetTestPaperSubmit", {"UserId", "TestPaperID", "TestTime"},
                   {kStudent, paper, "1:02:03"})["ResultState"],
              "1");
    // The right count is "1" because the later answer "C" replaced the "B" given first.
    entries = card(paper);
    EXPECT_EQ(entries[0]["TestTime"], "1:02:03");
    EXPECT_EQ(entries[0]["QuesRightCount"], "1");
    const auto history =
        bank("GetUserTestHistoryByPage", {"UserID", "Pro", "Page"}, {kStudent, kProject, "1"});
    // Looks the set up by its ID, since the history may hold other sets and its order is not what
    // is tested.
    const auto row =
        std::find_if(history.begin(), history.end(), [&](const auto& r) { return r["TestPaPKID"] == paper; });
    ASSERT_NE(row, history.end());
    EXPECT_EQ((*row)["TestPaperSubStatus"], "True");
    EXPECT_EQ((*row)["HavedoneStr"], "1/1");

    // Starting anew keeps the paper ID: the same card is read again and its question is no longer
    // done.
    bank("SetTestPaperNew", {"UserId", "TestPPKID"}, {kStudent, paper});
    EXPECT_EQ(card(paper)[0]["QuesIsDone"], "0");
}

TEST_F(QuestionBankTest, SubmissionKeepsOnlyClockTimes) {
    const std::string paper = draw(kKnowledgePoint, "1")[0]["TestPaperID"];
    // "abc" is no time and "5:75" has more than 59 seconds, so both become "00:00". The same paper
    // is handed in each time, so a refused time also replaces the "1:00:00" kept just before it.
    for (const auto& [sent, kept] : std::vector<std::pair<std::string, std::string>>{
             {"05:09", "05:09"}, {"1:00:00", "1:00:00"}, {"abc", "00:00"}, {"5:75", "00:00"}}) {
        bank("GetTestPaperSubmit", {"UserId", "TestPaperID", "TestTime"}, {kStudent, paper, sent});
        EXPECT_EQ(card(paper)[0]["TestTime"], kept) << sent;
    }
}

// Answers are compared by their letters, whatever order they were ticked in.
TEST_F(QuestionBankTest, MultipleChoiceAnswerInAnyOrder) {
    // The seeded chapter "金融市场体系" holds a multiple-choice question whose answer is ABD.
    const auto set = bank(
        "GetQuestionNum",
        {"UserId", "QType", "QCulty", "QIsTop", "NumSId", "NumCId", "NumCCId", "NumKId", "Numval", "Pro"},
        {kStudent, "3", "", "", "", "100002", "", "", "1", kProject});
    // The set is drawn by chapter 100002 with the knowledge point left blank, and type "3" limits
    // it to multiple choice.
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0]["QuesAnswerType"], "3");
    const std::string paper = set[0]["TestPaperID"];
    // The letters come as D, A, B with a separator after each, the last included, and must still
    // match ABD.
    bank("GetTestPaperAnsSingle", {"UserId", "TestPaperID", "QuestionPKID", "QuesRightAns"},
         {kStudent, paper, set[0]["QuestionPKID"], "D、A、B、"});
    EXPECT_EQ(card(paper)[0]["AnswerIsRight"], "1");
}

// One method both adds and removes: the first call answers "2" and the question is collected, the
// second answers "1" and it is gone. The tree has a root only while something below it is
// collected.
TEST_F(QuestionBankTest, FavouriteToggleFeedsTheTree) {
    const std::string question = draw(kKnowledgePoint, "1")[0]["QuestionPKID"];
    // Asks the server anew at each use, so every check sees the state after the latest toggle.
    const auto roots = [&] {
        return bank("GetUserCollectTypeByPro", {"UserID", "Pro"}, {kStudent, kProject});
    };
    EXPECT_TRUE(roots().empty());
    EXPECT_EQ(bank("SetUserQuesCollect", {"UserId", "QuestPKID"}, {kStudent, question})["ResultState"], "2");
    ASSERT_EQ(roots().size(), 1u);
    EXPECT_EQ(roots()[0]["SubJectQuesNum"], "1");
    EXPECT_EQ(roots()[0]["SubJectKeyType"], "1");
    const auto questions =
        bank("GetUserCollectQuesInfo", {"UserID", "KeyID", "KeyType"}, {kStudent, kKnowledgePoint, "4"});
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0]["QuesIsCollect"], "1");
    EXPECT_EQ(bank("SetUserQuesCollect", {"UserId", "QuestPKID"}, {kStudent, question})["ResultState"], "1");
    EXPECT_TRUE(roots().empty());
}

// The daily list holds 14 papers over two year-months: a full page, the rest, then nothing.
TEST_F(QuestionBankTest, PaperListsPageUntilEmpty) {
    const auto page = [&](const char* method, const char* number) {
        return bank(method, {"UserID", "Pro", "Page"}, {kStudent, kProject, number});
    };
    const auto first = page("GetDaysTestPaperListByPage", "1");
    // A page holds ten papers, so the 14 split into 10 and 4, and page 3 is an empty array, not an
    // error.
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(page("GetDaysTestPaperListByPage", "2").size(), 4u);
    EXPECT_TRUE(page("GetDaysTestPaperListByPage", "3").empty());
    // Compares the first paper of the list with the last one, which must lie in different months.
    EXPECT_NE(first.front()["TestPaperYM"], page("GetDaysTestPaperListByPage", "2").back()["TestPaperYM"]);
    EXPECT_EQ(page("GetMonthsTestPaperListByPage", "2").size(), 2u);
}

TEST_F(QuestionBankTest, FollowingProjects) {
    const auto followed = [&] {
        return json(post("AppQuestionBank.asmx/GetUserPeoject", {{"UserID", "10003"}}));
    };
    EXPECT_TRUE(followed().empty());
    call("AppQuestionBank.asmx/SubmitUserPeoject", "UserPro", {"UserID", "ProID"}, {"10003", "9002"}, false);
    ASSERT_EQ(followed().size(), 1u);
    EXPECT_EQ(followed()[0]["CT_PName"], "银行从业");
    const auto groups = json(post("AppQuestionBank.asmx/GetPeojectLeveInfo", {{"UserID", "10003"}}));
    // Starts as false, so the test also fails if project 9002 is in none of the groups.
    bool marked = false;
    for (const auto& group : groups)
        for (const auto& project : group["CT_Child"])
            if (project["CT_ID"] == "9002") marked = project["CT_UserStatus"] == "1";
    EXPECT_TRUE(marked);
    call("AppQuestionBank.asmx/DeleteUserPeoject", "UserPro", {"UserID", "ProID"}, {"10003", "9002"}, false);
    EXPECT_TRUE(followed().empty());
}

} // namespace
