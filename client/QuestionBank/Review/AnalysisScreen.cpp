/*
 * Scrolls the pages to the stored question index: at width 320, index 2 gives offset 640.
 */
#include "client/QuestionBank/Review/AnalysisScreen.h"

#include "platform/ui/Screen.h"

void AnalysisScreen::viewWillAppear(bool animated) {
    AnalysisPager::viewWillAppear(animated);
    if (auto pages = pageCollection())
        pages->setContentOffset({static_cast<double>(m_answerIndex) * ui::Screen::width(), 0}, true);
}
