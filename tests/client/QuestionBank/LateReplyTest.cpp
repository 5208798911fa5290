#include "PracticeFixture.h"

#include "client/QuestionBank/Practice/TextPaperViewController.h"
#include "client/QuestionBank/Review/PracticeHistoryViewController.h"
#include "client/QuestionBank/Review/TureExamViewController.h"

#include <algorithm>
#include <functional>

namespace {

class LateReplyTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        signIn("10001");
    }
};

// "重新答题" of a list that opens the paper once the new attempt is made, then the list left (back, or
// the paper's report opened) before the attempt is answered: the paper opens over nothing the
// student is on.
TEST_F(LateReplyTest, ANewAttemptAnsweredAfterTheListWasLeftOpensNoPaper) {
    // Each round takes a list whose handed-in paper has had no new attempt yet.
    struct Case {
        std::function<std::shared_ptr<PaperListScreen>()> make;
        bool back;
    };
    const Case cases[] = {
        {[] { return std::make_shared<TureExamViewController>(); }, true},
        {[] { return std::make_shared<PracticeHistoryViewController>(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back ? "back" : "the report opened");
        m_nav->popToRootViewController(false);
        settle();
        auto list = c.make();
        list->setPro(core::Value("1401"));
        push(list);
        const auto& papers = list->modelArray();
        const auto handedIn = std::find_if(papers.begin(), papers.end(),
                                           [](const auto& paper) { return paper->isSubmitted(); });
        ASSERT_NE(handedIn, papers.end());
        list->tableView()->tapRow({0, static_cast<int>(handedIn - papers.begin())});
        settle();
        ASSERT_FALSE(list->isHidden()) << "the strip under the handed-in paper";
        holdRequests(std::string(kService) + "SetTestPaperNew");
        list->strip().leftBtn->tap();
        ASSERT_TRUE(waitForHeld());
        if (c.back) {
            ASSERT_TRUE(ui::query::tapAt(m_window, {20, 40}));
        } else {
            list->strip().rightBtn->tap();
        }
        settle();
        const auto shown = top();
        ASSERT_NE(shown, list);

        releaseHeld();
        EXPECT_EQ(top(), shown);
        EXPECT_FALSE(std::dynamic_pointer_cast<TextPaperViewController>(top()));
    }
}

} // namespace
