/*
 * Feeds small JSON rows to the question-bank models and checks what their accessors make of
 * numbers, strings, nulls, absent keys and wrongly shaped values. Every row goes through one
 * parsing helper, and each test builds its own objects. The answer-letter helpers and a fresh
 * download button are checked by plain calls. The last two tests set a percentage on the pie views
 * and read back the recorded drawing commands, in drawing order, instead of looking at pixels.
 */
#include "client/QuestionBank/Practice/AnswerLetters.h"
#include "client/QuestionBank/Practice/DaTIKaModel.h"
#include "client/QuestionBank/Practice/TextPaperModel.h"
#include "client/QuestionBank/Practice/TKhomeModer.h"
#include "client/QuestionBank/Review/JieXiModel.h"
#include "client/Video/DownloadBtn.h"
#include "client/Video/MyProgress.h"
#include "client/Video/ProgressView.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Text that does not parse becomes a default Value, so a typo in a JSON literal shows up only
// through the expectations on the model built from it.
core::Value row(const char* json) {
    return core::Value::parseJson(json).value_or(core::Value());
}

} // namespace

TEST(QuestionModels, TextsComeAsTheyAreAndNumbersByTheIntegerRule) {
    struct Case {
        const char* json;
        std::int64_t lastAnsNum;
    };
    // An absent key and a null both read 0, so a caller of LastAnsNum() cannot tell them from a
    // real zero.
    for (const Case& c : {Case{R"({"LastAnsNum":7})", 7}, Case{R"({"LastAnsNum":"7"})", 7}, Case{R"({})", 0},
                          Case{R"({"LastAnsNum":null})", 0}})
        EXPECT_EQ(TextPaperModel(row(c.json)).LastAnsNum(), c.lastAnsNum) << c.json;

    TextPaperModel question(row(R"({"TestPaperID":700002,"QuesAnswerType":"3","QuesUserAnswer":null})"));
    EXPECT_EQ(question.TestPaperID().text(), "700002");
    EXPECT_TRUE(question.isMultipleChoice());
    EXPECT_EQ(question.QuesUserAnswer().text(), "<null>");
    // Absent and null stay distinct here: the null answer above still has a text, while this key
    // was not in the row at all.
    EXPECT_TRUE(question.QuestionPKID().isMissing());
    EXPECT_FALSE(question.isRemark());
    EXPECT_FALSE(question.isDaTi());

    TKhomeModer node(row(R"({"SubJectPKID":"100001","SubJectQuesNum":"12"})"));
    EXPECT_EQ(node.SubJectQuesNum(), 12);
    EXPECT_EQ(TKhomeModer(row("{}")).SubJectQuesNum(), 0);
    EXPECT_TRUE(node.children().empty());
    EXPECT_FALSE(node.isSected());

    DaTIKaModel entry(row(R"({"QuesIsDone":"1","AnswerIsRight":2,"TestTime":"03:12"})"));
    EXPECT_EQ(entry.QuesIsDone(), 1);
    EXPECT_EQ(entry.AnswerIsRight(), 2);
    // Unlike TextPaperModel, which keeps an absent QuestionPKID as a missing value, this model
    // turns it into 0.
    EXPECT_EQ(entry.QuestionPKID(), 0);
    EXPECT_EQ(entry.TestTime().text(), "03:12");
}

TEST(QuestionModels, AnalysedRecordsReadIdsByTheIntegerRuleAndTheFavouriteAsText) {
    struct Case {
        const char* json;
        std::int64_t id;
        const char* collect;
        bool remark;
        std::size_t analyses;
    };
    // The integer rule skips leading blanks, takes a sign and stops at the first other character:
    // " -7x" gives -7, "0123" gives 123 (decimal, not octal) and "abc" gives 0. For the favourite,
    // an explicit null reads "<null>" but an absent key "(null)". An empty object inside the
    // analyses still counts as one, hence the 2.
    const Case cases[] = {
        {R"({"QuestionPKID":500001,"QuesIsCollect":1,"KeyPContent":[{"KeyPAuthor":"名师"},{}]})", 500001, "1",
         true, 2},
        {R"({"QuestionPKID":"0123","QuesIsCollect":"0"})", 123, "0", false, 0},
        {R"({"QuestionPKID":" -7x","QuesIsCollect":"2"})", -7, "2", false, 0},
        // Shapes the service never means to send: ids of no number, analyses that are no list.
        {R"({"QuestionPKID":"abc","QuesIsCollect":null,"KeyPContent":{"KeyPAuthor":"x"}})", 0, "<null>",
         false, 0},
        {R"({"QuestionPKID":null,"KeyPContent":"解析"})", 0, "(null)", false, 0},
        {R"({"QuestionPKID":{"id":1},"KeyPContent":null})", 0, "(null)", false, 0},
    };
    for (const auto& c : cases) {
        const JieXiModel record(row(c.json));
        EXPECT_EQ(record.QuestionPKID(), c.id) << c.json;
        EXPECT_EQ(record.QuesIsCollect(), c.collect) << c.json;
        EXPECT_EQ(record.isRemark(), c.remark) << c.json;
        EXPECT_EQ(record.KeyPContent().size(), c.analyses) << c.json;
    }
    const JieXiModel record(
        row(R"({"TestPaperAns":null,"AllQuesCount":20,"KeyPContent":[{"KeyPAuthor":"名师"}]})"));
    EXPECT_TRUE(record.TestPaperAns().isNull());
    EXPECT_EQ(record.AllQuesCount().text(), "20");
    EXPECT_TRUE(record.SubTim().isMissing());
    EXPECT_EQ(record.KeyPContent().front()->KeyPAuthor().text(), "名师");
}

TEST(QuestionModels, OptionTextsSplitOnTheMarkAfterBlanksAreRead) {
    struct Case {
        const char* choices;
        std::vector<std::string> options;
    };
    // The "###" mark parts the options and their tags are kept. Without a mark the whole text is
    // one option; without the key the list is empty rather than holding one blank option.
    const Case cases[] = {
        {R"({"QuesAnswerChoice":"<p>资本&nbsp;市场</p>###<p>货币市场</p>"})",
         {"<p>资本 市场</p>", "<p>货币市场</p>"}},
        {R"({"QuesAnswerChoice":"只有一项"})", {"只有一项"}},
        {R"({})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextPaperModel(row(c.choices)).optionTexts(), c.options) << c.choices;
}

TEST(QuestionModels, AnswerLetters) {
    EXPECT_EQ(AnswerLetters::letter(0), "A");
    EXPECT_EQ(AnswerLetters::letter(5), "F");
    EXPECT_EQ(AnswerLetters::letter(6), "");
    EXPECT_EQ(AnswerLetters::mulItem(2), "C、");
    // The indices come back in ascending order, whatever order the letters were ticked in.
    EXPECT_EQ(AnswerLetters::lettersContained("C、A、"), (std::vector<int>{0, 2}));
    // The text of a null answer holds no capital option letter, so an unanswered question shows no
    // ticks.
    EXPECT_TRUE(AnswerLetters::lettersContained("<null>").empty());
    EXPECT_EQ(AnswerLetters::singleLetter("E"), 4);
    // The accepted range ends at E, although letter(5) makes an F, so the two functions are not
    // inverses over the whole range.
    EXPECT_EQ(AnswerLetters::singleLetter("F"), -1);
    EXPECT_EQ(AnswerLetters::singleLetter("AB"), -1);
}

TEST(QuestionModels, APayloadButtonStartsEmpty) {
    DownloadBtn button;
    EXPECT_EQ(button.indexPath(), ui::IndexPath{});
    EXPECT_EQ(button.index(), 0);
    EXPECT_TRUE(button.itemID().isMissing());
    EXPECT_TRUE(button.labName().isMissing());
    EXPECT_TRUE(button.btnLevel().isMissing());
    EXPECT_EQ(button.page(), 0);
}

TEST(PieProgress, TheSectorFollowsTheFraction) {
    using Kind = ui::DrawingContext::Kind;
    struct Case {
        float percent;
        std::size_t fills;
        double sectorEnd; // of the middle fill, when there is one
    };
    const double turn = 2 * std::numbers::pi;
    // A quarter ends its sector at 2π/4, about 1.571. Both 0 and 1.5 give only two fills: a
    // fraction outside the drawable range leaves the sector out instead of being clamped to a full
    // turn.
    for (const Case& c : {Case{0, 2, 0}, Case{0.25f, 3, turn / 4}, Case{1, 3, turn}, Case{1.5f, 2, 0}}) {
        MyProgress ring({0, 0, 100, 100});
        ring.setArcUnfinishColor(ui::Color::rgb(98, 213, 219));
        ring.setWidth(5);
        ring.setPercent(c.percent);
        const auto& drawn = ring.display().commands();
        ASSERT_EQ(drawn.size(), c.fills) << c.percent;
        EXPECT_EQ(drawn.front().color, ui::Color::rgb(170, 170, 170));
        // Half the 100-point side gives the outer radius of 50; the ring width of 5 leaves 45 for
        // the white disc drawn last, which turns the pie into a ring.
        EXPECT_EQ(drawn.front().path.arcs.at(0).radius, 50);
        EXPECT_EQ(drawn.back().color, ui::Color::white());
        EXPECT_EQ(drawn.back().path.arcs.at(0).radius, 45);
        if (c.fills == 3) {
            const auto& sector = drawn[1];
            EXPECT_EQ(sector.kind, Kind::FillPath);
            EXPECT_NEAR(sector.path.arcs.at(0).endAngle, c.sectorEnd, 1e-6);
            // A full turn is drawn in green, not in the colour that was set.
            EXPECT_EQ(sector.color,
                      c.percent == 1 ? ui::Color::rgb(0, 255, 0) : ui::Color::rgb(98, 213, 219));
        }
    }
}

TEST(PieProgress, ARingOfWidthZeroIsEightPointsAndTheLabelShowsThePercentage) {
    ProgressView view({0, 0, 80, 80});
    view.setPercent(1.5f);
    const auto& drawn = view.display().commands();
    // At 1.5 there is no sector, so the three commands are outer disc, inner disc and label. The
    // inner radius is 80 / 2 - 8 = 32, and the label is not capped at 100%.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].path.arcs.at(0).radius, 32);
    EXPECT_EQ(drawn[2].text, "150%");
    EXPECT_TRUE(drawn[2].font.bold);
    // Drawing happens once per change.
    EXPECT_FALSE(view.needsDisplay());
    view.setPercent(0.5f);
    EXPECT_TRUE(view.needsDisplay());
}
