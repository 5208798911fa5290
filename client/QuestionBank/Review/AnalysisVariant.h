#pragma once

// What sets the four analysis screens apart: the whole-paper analysis, the wrong-answer analysis of a
// paper, and the wrong-question and favourite analyses of a tree node. Everything not named here is
// common to the four.
struct AnalysisVariant {
    enum class Cache { None, All, Error };

    // The page.
    double line2Gap;           // between the last option and the rule above the answer line
    double rightAnswerOverlap; // how far the right answer slides left under its caption
    double rightAnswerExtra;   // width added to the measured right answer
    double userAnswerOverlap;  // how far the student's answer slides left under its caption
    double userAnswerExtra;    // width added to the measured student's answer
    const char* rightVerdict;
    const char* wrongVerdict;
    const char* unanswered;
    bool lineWithoutAnalysis;        // the rule under the analysis shows even without one
    bool nullAnswerShowsOptionsOnly; // a null answer: no marks and nothing below the options

    // The pager.
    Cache cache;
    bool nodeTitle;         // "专项练习 (%@)" instead of the plain title
    bool counterFromRecord; // the counter shows the record's own number in its paper
    bool colouredStrip;     // the strip turns green or red by the answer in view
    bool pushesAnswerSheet; // the sheet button opens the plain answer sheet (else back to the report)
};

namespace analysis {

inline constexpr AnalysisVariant kAll{.line2Gap = 5,
                                      .rightAnswerOverlap = 15,
                                      .rightAnswerExtra = 30,
                                      .userAnswerOverlap = 15,
                                      .userAnswerExtra = 30,
                                      .rightVerdict = "正确。",
                                      .wrongVerdict = "错误。",
                                      .unanswered = ",尚未答题。",
                                      .lineWithoutAnalysis = false,
                                      .nullAnswerShowsOptionsOnly = false,
                                      .cache = AnalysisVariant::Cache::All,
                                      .nodeTitle = false,
                                      .counterFromRecord = false,
                                      .colouredStrip = true,
                                      .pushesAnswerSheet = false};
inline constexpr AnalysisVariant kError{.line2Gap = 0,
                                        .rightAnswerOverlap = 15,
                                        .rightAnswerExtra = 30,
                                        .userAnswerOverlap = 15,
                                        .userAnswerExtra = 30,
                                        .rightVerdict = "正确。",
                                        .wrongVerdict = "错误。",
                                        .unanswered = "尚未答题。",
                                        .lineWithoutAnalysis = true,
                                        .nullAnswerShowsOptionsOnly = false,
                                        .cache = AnalysisVariant::Cache::Error,
                                        .nodeTitle = false,
                                        .counterFromRecord = true,
                                        .colouredStrip = true,
                                        .pushesAnswerSheet = false};
inline constexpr AnalysisVariant kFourError{.line2Gap = 5,
                                            .rightAnswerOverlap = 5,
                                            .rightAnswerExtra = 40,
                                            .userAnswerOverlap = 0,
                                            .userAnswerExtra = 40,
                                            .rightVerdict = ", 回答正确。",
                                            .wrongVerdict = ", 回答错误。",
                                            .unanswered = ",尚未答题。",
                                            .lineWithoutAnalysis = false,
                                            .nullAnswerShowsOptionsOnly = false,
                                            .cache = AnalysisVariant::Cache::None,
                                            .nodeTitle = true,
                                            .counterFromRecord = false,
                                            .colouredStrip = false,
                                            .pushesAnswerSheet = true};
inline constexpr AnalysisVariant kFavorites{.line2Gap = 5,
                                            .rightAnswerOverlap = 5,
                                            .rightAnswerExtra = 40,
                                            .userAnswerOverlap = 0,
                                            .userAnswerExtra = 40,
                                            .rightVerdict = ", 回答正确。",
                                            .wrongVerdict = ", 回答错误。",
                                            .unanswered = ",尚未答题。",
                                            .lineWithoutAnalysis = false,
                                            .nullAnswerShowsOptionsOnly = true,
                                            .cache = AnalysisVariant::Cache::None,
                                            .nodeTitle = true,
                                            .counterFromRecord = false,
                                            .colouredStrip = false,
                                            .pushesAnswerSheet = true};

} // namespace analysis
