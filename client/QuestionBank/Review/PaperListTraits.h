#pragma once

// What sets the four paper lists apart; everything else they do alike.
struct PaperListTraits {
    const char* title;
    const char* emptyMessage;
    bool grouped;            // one section per year-month; the action strip lies inside the open row
    bool paged;              // page by page with pull controls; a fresh list on every appearance
    bool countsDown;         // a paper opens with its countdown
    bool redPointer;         // the strip's pointer has a red background
    bool opensOnlyOnSuccess; // "重新答题" opens the paper once the new attempt succeeded, else at once
    bool indicatorOnPull;    // pulls show the progress indicator
};

namespace paperlist {

inline constexpr PaperListTraits kPast{.title = "真题试卷",
                                       .emptyMessage = "该科目下的试题尚未更新",
                                       .grouped = false,
                                       .paged = false,
                                       .countsDown = true,
                                       .redPointer = true,
                                       .opensOnlyOnSuccess = true,
                                       .indicatorOnPull = false};
inline constexpr PaperListTraits kHistory{.title = "练习历史",
                                          .emptyMessage = "该科目下试题尚为练习",
                                          .grouped = false,
                                          .paged = true,
                                          .countsDown = false,
                                          .redPointer = false,
                                          .opensOnlyOnSuccess = true,
                                          .indicatorOnPull = true};
inline constexpr PaperListTraits kDay{.title = "每日一题",
                                      .emptyMessage = "该科目下的试题尚未更新",
                                      .grouped = true,
                                      .paged = true,
                                      .countsDown = false,
                                      .redPointer = false,
                                      .opensOnlyOnSuccess = false,
                                      .indicatorOnPull = false};
inline constexpr PaperListTraits kMonth{.title = "每月一测",
                                        .emptyMessage = "该科目下的试题尚未更新",
                                        .grouped = true,
                                        .paged = true,
                                        .countsDown = false,
                                        .redPointer = false,
                                        .opensOnlyOnSuccess = false,
                                        .indicatorOnPull = false};

} // namespace paperlist
