/*
 * Runs a paper as horizontally paged questions below a bar with mark, sheet and clock buttons.
 * loadQuestions gives each question a row in several parallel arrays; the cells are drawn from
 * these rows, and a tap changes the rows and reloads. A single choice is sent at the tap, while
 * multiple-choice ticks are gathered and sent when the user pages forward, opens the answer sheet
 * or leaves. Load the questions before building the pager, because the strip writes their total
 * once. After a hand-in no answer is sent and the clock is not restarted.
 */
#include "client/QuestionBank/Practice/QuestionPager.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/AnswerLetters.h"
#include "client/QuestionBank/Practice/AnswerViewController.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kCircleBorder = "s_circle_border@2x.png";
const char* const kCircleFill = "s_circle_fill@2x.png";
const char* const kRectangleBorder = "s_rectangle_border@2x.png";
const char* const kRectangleFill = "s_rectangle_fill@2x.png";
// Markers kept in the title rows, not real colours: blue means not chosen and is drawn in the
// accent colour, white means chosen.
const char* const kBlue = "blue";
const char* const kWhite = "white";
const char* const kMarker = "marker_icon@2x.png";
const char* const kYellowMarker = "yellow_marker_icon@2x.png";
const ui::Color kAccent = ui::Color::rgb(41, 204, 216);

// Pads to two digits: 7 gives 07 and 12 stays 12.
std::string twoDigits(std::int64_t value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

// The height of a text in the 18-point system font wrapped at the page's text width.
double measuredHeight(const std::string& text) {
    return ui::textSize(text, ui::Font::system(18), ui::Screen::width() - 20).height;
}

// Such a paper gets another page style in reSizeImageWithHTML and another stem height in
// cellForItemAtIndexPath, so both must ask the same question.
bool isProject49() {
    return SignInKeys::pro().text() == "49";
}

} // namespace

// The state exists from the start, so handedIn needs no null check. goToAnswerPage gives the same
// object to the answer sheet, and both screens then share one sent flag.
QuestionPager::QuestionPager() : m_handIn(std::make_shared<PaperHandIn>()) {}

QuestionPager::~QuestionPager() {
    if (m_timer) m_timer->invalidate();
}

std::vector<std::string> QuestionPager::mulAnswer(std::size_t question) const {
    // The caller gets a copy, and an empty list for an index past the end, so it needs no range
    // check of its own.
    return question < m_mulAnswer.size() ? m_mulAnswer[question] : std::vector<std::string>{};
}

bool QuestionPager::handedIn() const {
    return m_handIn->sent;
}

void QuestionPager::showAsHandedIn() {
    m_handIn->sent = true;
}

void QuestionPager::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    // sendAnswer sends this stored id with each answer, so it has to be read before an answer can
    // go out.
    m_userID = SignInKeys::accessToken().text();
    buildTitleBar();
    sendQuestionRequest();
    m_textTime = 0;
    // The clock waits, paused, until the screen comes into view; it never keeps the screen alive.
    const auto weak = weakSelf(*this);
    m_timer = core::Timer::scheduled(1.0, true, [weak](core::Timer&) {
        if (auto self = weak.lock()) self->timerFireMethod();
    });
    pauseClock();
}

void QuestionPager::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    // This also restarts the clock on the way back from a pushed screen, since viewDidDisappear
    // paused it.
    startClock();
    core::log("answerIndex===" + std::to_string(m_answerIndex));
    // The pager may not exist yet at the first appearance. Otherwise page n starts at n screen
    // widths: index 3 on a 320-point screen scrolls to 960.
    if (m_pageCollection)
        m_pageCollection->setContentOffset({static_cast<double>(m_answerIndex) * ui::Screen::width(), 0},
                                           true);
}

void QuestionPager::viewWillDisappear(bool animated) {
    if (restoresTabBarEarly()) ScreenFrames::restoreTabBar(*this);
}

void QuestionPager::viewDidDisappear(bool animated) {
    // A screen still in the stack was covered by another and may return, so its clock is merely
    // paused. One no longer in it, or without a navigation controller, counts as popped.
    auto nav = navigationController();
    const bool inStack = nav && std::find(nav->viewControllers().begin(), nav->viewControllers().end(),
                                          shared_from_this()) != nav->viewControllers().end();
    // Restored only once the screen has gone, the tab bar is left as the screen now shown has set it
    // on appearing: the answer sheet above and a pushed list below both hide it. Only the root of a
    // tab, which shows the bar, gets it back from here.
    if (!restoresTabBarEarly() && !inStack && nav &&
        nav->topViewController() == nav->viewControllers().front())
        ScreenFrames::restoreTabBar(*this);
    pauseClock();
    // A popped screen is never shown again: its clock goes with it.
    if (!inStack) stopClockForGood();
}

// MARK: - Bar, title strip and pager

void QuestionPager::buildTitleBar() {
    auto& root = *view();
    const auto weak = weakSelf(*this);
    m_backButton = PracticeBar::build(root, "", 17, [weak] {
                       if (auto self = weak.lock()) self->goBack();
                   }).back;

    // Turns a method into a button action that holds the screen weakly; the locked pointer keeps
    // the screen alive while the method runs.
    auto step = [weak](void (QuestionPager::*method)()) {
        return [weak, method](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };

    m_markButton = std::make_shared<ui::Button>(
        ui::Rect(ui::scaleWidth(85), ui::scaleHeight(23), ui::scaleWidth(40), ui::scaleWidth(40)));
    // The icon is a view of its own inside the button, so paging and marking can swap the image
    // without touching the button.
    m_markIcon = std::make_shared<ui::ImageView>(ui::Rect(10, 8, ui::scaleWidth(20), ui::scaleWidth(20)));
    m_markIcon->setImage(ui::Image::named(kMarker));
    m_markButton->addSubview(m_markIcon);
    m_markButton->addTarget(this, step(&QuestionPager::markPage), ui::ControlEvent::TouchUpInside);
    root.addSubview(m_markButton);

    m_sheetButton = std::make_shared<ui::Button>(
        ui::Rect(ui::scaleWidth(195), ui::scaleHeight(23), ui::scaleWidth(40), ui::scaleWidth(40)));
    auto sheetIcon = std::make_shared<ui::ImageView>(ui::Rect(10, 8, ui::scaleWidth(25), ui::scaleWidth(20)));
    sheetIcon->setImage(ui::Image::named("answer_sheet_icon@2x.png"));
    m_sheetButton->addSubview(sheetIcon);
    m_sheetButton->addTarget(this, step(&QuestionPager::goToAnswerPage), ui::ControlEvent::TouchUpInside);
    root.addSubview(m_sheetButton);

    m_timeLab = std::make_shared<ui::Label>(
        ui::Rect(ui::scaleWidth(270), ui::scaleHeight(30), ui::scaleWidth(60), ui::scaleWidth(20)));
    m_timeLab->setTextColor(ui::Color::white());
    m_timeLab->setFont(ui::Font::system(14));
    root.addSubview(m_timeLab);
    // A clear button laid over the time text. It is added after the label, so it lies on top and
    // takes the tap, and it is taller than the text to be easier to hit.
    m_timeBtn = std::make_shared<ui::Button>(
        ui::Rect(ui::scaleWidth(270), ui::scaleHeight(30), ui::scaleWidth(60), ui::scaleWidth(35)));
    m_timeBtn->addTarget(this, step(&QuestionPager::timeBtnClick), ui::ControlEvent::TouchUpInside);
    root.addSubview(m_timeBtn);
}

void QuestionPager::loadQuestions(const core::Value& reply) {
    // Each pass adds one entry to each array, so one index fits them all. Code that has had an
    // index accepted by questionAt relies on this. A second call would append to the questions,
    // not replace them.
    for (const auto& row : reply.items()) {
        m_textPaperArray->push_back(TextPaperModel::make(row));
        // Both kinds of rows are made whatever the question's type, with one entry per button and
        // nothing chosen.
        m_datiBtnArray.emplace_back(CustomDatiCollectionViewCell::kRadioButtons, kCircleBorder);
        m_btnTitleArray.emplace_back(CustomDatiCollectionViewCell::kRadioButtons, kBlue);
        m_mulDatiBtnArray.emplace_back(CustomDatiCollectionViewCell::kMulButtons, kRectangleBorder);
        m_mulBtnTitleArray.emplace_back(CustomDatiCollectionViewCell::kMulButtons, kBlue);
        m_mulAnswer.emplace_back();
        // The two flags differ: touched stays set after the first tick, while changed is cleared
        // again when the answer is sent.
        m_touched.push_back(false);
        m_changed.push_back(false);
    }
}

void QuestionPager::buildTitleStripAndPager() {
    auto& root = *view();
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    m_pageTittleView = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(64), w, ui::scaleHeight(30)));
    m_pageTittleView->setBackgroundColor(ui::Color::rgb(249, 249, 249));
    root.addSubview(m_pageTittleView);
    const double top = ui::scaleHeight(7);

    m_leftLab = std::make_shared<ui::Label>(ui::Rect(10, top, ui::scaleWidth(240), 16));
    m_leftLab->setFont(ui::Font::system(14));
    m_leftLab->setAlpha(0.6);
    m_leftLab->setText(m_tittleName);
    m_pageTittleView->addSubview(m_leftLab);

    const double labWidth = ui::scaleWidth(30);
    m_rightPageLab = std::make_shared<ui::Label>(ui::Rect(w - 10 - labWidth, top, labWidth, 16));
    m_rightPageLab->setFont(ui::Font::system(12));
    m_rightPageLab->setAlpha(0.6);
    m_rightPageLab->setTextAlignment(ui::TextAlignment::Left);
    m_rightPageLab->setText("/ " + std::to_string(questionCount()));
    m_pageTittleView->addSubview(m_rightPageLab);

    // The current number is right-aligned and ends 2 points before the left-aligned total, so the
    // two labels read as one text such as 3 / 20.
    m_rightCountLab =
        std::make_shared<ui::Label>(ui::Rect(w - 10 - labWidth - 2 - labWidth, top, labWidth, 16));
    m_rightCountLab->setFont(ui::Font::system(12));
    m_rightCountLab->setTextColor(kAccent);
    m_rightCountLab->setTextAlignment(ui::TextAlignment::Right);
    m_rightCountLab->setText("1");
    m_pageTittleView->addSubview(m_rightCountLab);

    ui::FlowLayout layout;
    layout.scrollDirection = ui::ScrollDirection::Horizontal;
    // A page is exactly as wide as the pager and has no gap beside it. The paging code depends on
    // this when it divides the offset by the width.
    layout.itemSize = {w, h};
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    // The top of 94 is the bar's 64 plus the strip's 30.
    m_pageCollection = std::make_shared<ui::CollectionView>(ui::Rect(0, ui::scaleHeight(94), w, h), layout);
    m_pageCollection->setBackgroundColor(ui::Color::clear());
    m_pageCollection->setPagingEnabled(true);
    m_pageCollection->setBounces(true);
    // One class under two identifiers keeps single-choice and multiple-choice pages in separate
    // reuse pools.
    m_pageCollection->registerCellClass<CustomDatiCollectionViewCell>(radioIdentifier());
    m_pageCollection->registerCellClass<CustomDatiCollectionViewCell>(mulIdentifier());
    m_pageCollection->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    m_pageCollection->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    root.addSubview(m_pageCollection);
}

// MARK: - Pages

int QuestionPager::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(questionCount());
}

std::shared_ptr<ui::CollectionViewCell> QuestionPager::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                              const ui::IndexPath& ip) {
    auto* question = questionAt(ip.row);
    if (!question) return nullptr;
    const std::size_t row = static_cast<std::size_t>(ip.row);
    // Only "3" is multiple choice; any other type is laid out and answered as single choice.
    const bool multiple = question->isMultipleChoice();
    auto cell = std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
        collection.dequeueReusableCellWithReuseIdentifier(multiple ? mulIdentifier() : radioIdentifier(),
                                                          ip));
    if (!cell) return nullptr;
    cell->setDelegate(sharedAs<CustomDatiCollectionViewCellDelegate>());
    cell->setSection(ip.section);
    // The row comes back in the button callbacks as the question's index, so a reused page must
    // get its new one before it can be tapped.
    cell->setRow(ip.row);

    const double w = ui::Screen::width();
    const std::string content = question->QuesContent().isNothing() ? "" : question->QuesContent().text();
    auto stem = cell->questionWeb();
    // The frame comes before the load so that the page is laid out at its final width; the later
    // frames change the height alone.
    stem->setFrame({10, 30, w - 20, measuredHeight(content)});
    stem->setDelegate(sharedAs<ui::WebViewDelegate>());
    stem->loadHTMLString(reSizeImageWithHTML(content));
    if (isProject49()) {
        // The script returns text, from which the leading number is taken. A value of 500 on a
        // screen 736 points high gives 500 / 2.5 + 15 = 215 points.
        const double s =
            core::leadingDouble(stem->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"));
        stem->setFrame({10, 30, w - 20, s * ui::Screen::height() / 736 / 2.5 + 15});
    }
    // Neither height above is the page's own (its style sets 16-pixel text on 20-pixel lines inside
    // the page's margins), so a stem of a few lines would be cut at its frame: the frame is at least
    // as high as the page laid out.
    const double stemTextHeight = stem->frame().height();
    // stemTextHeight keeps the height from before this growth; layoutOptions passes it on to
    // placeSeparator together with the grown frame's lower edge.
    if (stem->pageHeight() > stemTextHeight) stem->setFrame({10, 30, w - 20, stem->pageHeight()});

    auto type = cell->datiType();
    type->setFrame({15, 10, 50, 20});
    type->setTextAlignment(ui::TextAlignment::Left);
    type->setFont(ui::Font::system(14));
    type->setTextColor(kAccent);
    type->setText(typeText(multiple));

    // The options hang from the stem's lower edge, so this must follow the last change to the
    // stem's frame.
    const double bottom = layoutOptions(*cell, *question, multiple, stem->frame().maxY(), stemTextHeight);
    // This must run before drawSavedAnswer: it sets the image and title of the letter buttons and
    // would overwrite anything already drawn on them.
    styleLetterButtons(*cell, *question, row, multiple);
    drawSavedAnswer(*cell, *question, row, multiple);
    // The pager is a full screen high but starts below the strip, so its lower part lies off the
    // screen. The extra 160 points let the last option be scrolled up into view.
    cell->pageScroll()->setContentSize({w, bottom + 160});
    // A reused page would otherwise open at the scroll position of its former question.
    cell->pageScroll()->setContentOffset({0, 0});
    return cell;
}

double QuestionPager::layoutOptions(CustomDatiCollectionViewCell& cell, const TextPaperModel& question,
                                    bool multiple, double stemBottom, double stemTextHeight) {
    placeSeparator(cell, multiple, stemBottom, stemTextHeight);
    const auto options = question.optionTexts();
    const int firstTag = multiple ? CustomDatiCollectionViewCell::kMulOptionTag
                                  : CustomDatiCollectionViewCell::kRadioOptionTag;
    const int otherTag = multiple ? CustomDatiCollectionViewCell::kRadioOptionTag
                                  : CustomDatiCollectionViewCell::kMulOptionTag;
    const int buttons =
        multiple ? CustomDatiCollectionViewCell::kMulButtons : CustomDatiCollectionViewCell::kRadioButtons;
    // The run carries the end of one row to the next placeOption call, so the options must be
    // placed in order, starting from the first.
    OptionRun run{cell, question, multiple, stemBottom};
    // With no options the content ends at the stem.
    double bottom = stemBottom;
    for (int i = 0; i < 6; ++i) {
        // The cell holds option views of both kinds; those of the other kind are emptied and
        // hidden so that they cannot cover the ones in use.
        cell.optionWeb(otherTag + i)->setFrame({});
        cell.optionWeb(otherTag + i)->setHidden(true);
        auto web = cell.optionWeb(firstTag + i);
        // Spare views are cleared as well, or a question with three options would still show the
        // fourth of the page's former question.
        if (i >= static_cast<int>(options.size())) {
            web->setFrame({});
            web->setHidden(true);
            continue;
        }
        const std::string& text = options[static_cast<std::size_t>(i)];
        const OptionPlace place = placeOption(run, i, text);
        web->setHidden(false);
        web->setFrame(place.web);
        web->setBackgroundColor(ui::Color::clear());
        web->scrollView()->setBackgroundColor(ui::Color::clear());
        web->loadHTMLString(reSizeImageWithHTML(text));
        if (multiple)
            cell.setMulWeb(web);
        else
            cell.setRadioWeb(web);
        bottom = web->frame().maxY();
        // The number of letter buttons is set apart from the six option views, so the index is
        // checked before a button is asked for.
        if (i < buttons) (multiple ? cell.mulBtn(i) : cell.radionBtn(i))->setFrame(place.button);
    }
    return bottom;
}

void QuestionPager::placeSeparator(CustomDatiCollectionViewCell& cell, bool, double stemBottom, double) {
    // The options start 16 or 26 points below the stem, which leaves the line at 5 points in the
    // gap between them.
    cell.line()->setFrame({1, stemBottom + 5, ui::Screen::width() - 1, 0.5});
    cell.line()->setBackgroundColor(ui::Color::rgb(204, 204, 204));
}

// Each option row starts below the previous one, at least 67 points per row; a multiple-choice row
// is as high as the stem's text.
QuestionPager::OptionPlace QuestionPager::placeOption(OptionRun& run, int index, const std::string& text) {
    const std::string stem = run.question.QuesContent().isNothing() ? "" : run.question.QuesContent().text();
    const double m = measuredHeight(run.multiple ? stem : text);
    // carry is where the previous row ended. Single-choice texts 40, 90 and 30 points high start
    // at 0, then at 67 because 40 is less, then at 157, because 67 + 90 exceeds 2 x 67.
    const double offset = index == 0 ? 0 : std::max(run.carry, 67.0 * index);
    run.carry = offset + m;
    // A multiple-choice text starts 10 points above its letter button, a single-choice text level
    // with it.
    const double top = run.stemBottom + (run.multiple ? 16 : 26);
    return {{50, top + offset, ui::Screen::width() - 50, std::max(m, 67.0)},
            {10, run.stemBottom + 26 + offset, 30, 30}};
}

// A page shows the letters of its own question's options only, drawn from the option state rows.
void QuestionPager::styleLetterButtons(CustomDatiCollectionViewCell& cell, const TextPaperModel& question,
                                       std::size_t row, bool multiple) {
    const auto options = question.optionTexts();
    // Buttons of both kinds are hidden first and the needed ones shown again below, so nothing
    // stays visible from the page's former question.
    for (int i = 0; i < CustomDatiCollectionViewCell::kRadioButtons; ++i)
        cell.radionBtn(i)->setHidden(true);
    for (int i = 0; i < CustomDatiCollectionViewCell::kMulButtons; ++i)
        cell.mulBtn(i)->setHidden(true);
    const auto& images = multiple ? m_mulDatiBtnArray[row] : m_datiBtnArray[row];
    const auto& titles = multiple ? m_mulBtnTitleArray[row] : m_btnTitleArray[row];
    // Both limits count: a letter needs a state entry and an option text to go with it.
    for (std::size_t i = 0; i < images.size() && i < options.size(); ++i) {
        auto button = multiple ? cell.mulBtn(static_cast<int>(i)) : cell.radionBtn(static_cast<int>(i));
        button->setHidden(false);
        button->setTitle(AnswerLetters::letter(static_cast<int>(i)));
        button->setTitleColor(titles[i] == kBlue ? kAccent : ui::Color::white());
        button->setBackgroundImage(ui::Image::named(images[i]));
    }
}

std::string QuestionPager::reSizeImageWithHTML(const std::string& html) {
    if (isProject49()) return "<style>img {vertical-align:middle;}</style>" + html;
    // The style is put in front and the question's own markup stays as it is. Images are forced to
    // 300 pixels wide, and the automatic height keeps their proportions.
    return "<style>*{font-size:16px;line-height:20px;}p {width:ScreenWidthpx !important;}img {width:300px "
           "!important; height:auto !important;}</style>" +
           html;
}

// MARK: - Paging

void QuestionPager::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Scrolling in another view must not move the page counter. A paper of one question keeps the
    // 1 written when the strip was built.
    if (&scrollView != m_pageCollection.get() || questionCount() == 1) return;
    const double w = scrollView.bounds().width();
    const double x = scrollView.contentOffset().x;
    if (w <= 0) return;
    // The number counts from 1 and changes at half a page: with w = 320, offset 0 gives 1, offset
    // 160 already gives 2, and 640 gives 3.
    m_currentPage = static_cast<int>(std::floor((x - w / 2) / w)) + 2;
    m_rightCountLab->setText(std::to_string(m_currentPage));
    m_rightPageLab->setText("/ " + std::to_string(questionCount()));
    // This index counts from 0 and changes only when a page has fully moved out to the left: at
    // offset 300 of 320 it is still 0 while the counter shows 2.
    m_hzpageIndex = static_cast<int>(x / w);
    m_Page = m_hzpageIndex;
    m_markIcon->setImage(ui::Image::named(kMarker));
    // Pulled more than half a page beyond the end, the counter is one above the total. No question
    // belongs there, so the plain marker stays.
    if (static_cast<int>(questionCount()) != m_currentPage - 1) updateMarkIcon();
}

void QuestionPager::updateMarkIcon() {
    auto* question = questionAt(m_hzpageIndex);
    m_markIcon->setImage(ui::Image::named(question && question->isRemark() ? kYellowMarker : kMarker));
}

void QuestionPager::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView != m_pageCollection.get()) return;
    // The start, release and end offsets of a swipe are stored separately, and comparing them
    // later gives its direction. Scrolling started by code leaves the start and release values as
    // they were.
    m_startContentOffsetX = static_cast<float>(scrollView.contentOffset().x);
}

void QuestionPager::scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point, ui::Point&) {
    if (&scrollView != m_pageCollection.get()) return;
    m_willEndContentOffsetX = static_cast<float>(scrollView.contentOffset().x);
}

void QuestionPager::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    if (&scrollView != m_pageCollection.get()) return;
    const auto count = static_cast<int>(questionCount());
    // What remains is a forward drag, released with momentum while the counter shows the last
    // page. For page 10 of 10 at 320 points, a drag from 2880 to 2940 passes.
    if (!willDecelerate || m_currentPage != count || m_willEndContentOffsetX <= m_startContentOffsetX) return;
    // Only a drag that began on the last page reaches for the sheet; a swipe onto the last page
    // merely lands there.
    const double w = scrollView.bounds().width();
    if (w <= 0 || std::lround(m_startContentOffsetX / w) != count - 1) return;
    auto* question = questionAt(m_Page);
    if (!question) return;
    const auto index = static_cast<std::size_t>(m_Page);
    // Ticks are not sent when they are made, so the last question must be sent here. An untouched
    // one goes out only if sendsUntouchedQuestions asks for it.
    if (question->isMultipleChoice() && (sendsUntouchedQuestions() || m_touched[index]))
        sendAnswer(index, joinedMulAnswer(index));
    // The send comes first: it clears the changed flag, so goToAnswerPage does not send the same
    // ticks again, yet the sheet still waits for that reply.
    goToAnswerPage();
}

void QuestionPager::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != m_pageCollection.get()) return;
    m_endContentOffsetX = static_cast<float>(scrollView.contentOffset().x);
    const float start = m_startContentOffsetX;
    const float release = m_willEndContentOffsetX;
    const float end = m_endContentOffsetX;
    if (end < release && release < start) return; // backward: nothing is sent, nothing changes
    if (end > release && release > start) {
        // scrollViewDidScroll has already moved m_Page to the page arrived at, so the question
        // just left is one before it: going from the first page to the second sends question 0.
        auto* left = questionAt(m_Page - 1);
        // For page 0 this wraps to a huge number, but questionAt has then returned null and the
        // index goes unused.
        const auto index = static_cast<std::size_t>(m_Page - 1);
        if (left && left->isMultipleChoice() && (sendsUntouchedQuestions() || m_touched[index]))
            sendAnswer(index, joinedMulAnswer(index));
    }
    const double w = scrollView.bounds().width();
    if (w > 0) m_hzpageIndex = static_cast<int>(scrollView.contentOffset().x / w);
    if (static_cast<int>(questionCount()) != m_currentPage - 1) updateMarkIcon();
}

// MARK: - Answers

TextPaperModel* QuestionPager::questionAt(std::int64_t index) const {
    // The index is signed so that the page before the first, -1, is rejected here instead of
    // wrapping. The returned pointer belongs to the paper array and must not be deleted.
    if (index < 0 || index >= static_cast<std::int64_t>(questionCount())) return nullptr;
    return (*m_textPaperArray)[static_cast<std::size_t>(index)].get();
}

void QuestionPager::buttonActionreturnWithSection(std::int64_t, std::int64_t row, std::int64_t number) {
    auto* question = questionAt(row);
    if (!question || number < 0 || number >= CustomDatiCollectionViewCell::kRadioButtons) return;
    if (handedIn()) return;
    // The calls below can push a screen or run overridden code; this reference keeps the object
    // alive to the end of the method.
    auto keep = shared_from_this();
    const auto index = static_cast<std::size_t>(row);
    const std::string letter = AnswerLetters::letter(static_cast<int>(number));
    question->setIsDaTi(true);
    // Overriding code gets the question and the letter before the request goes out.
    willSendSingleAnswer(*question, letter);
    sendAnswer(index, letter);

    const double w = ui::Screen::width();
    // Moves on to the next question: an answer on the first page, row 0, scrolls to one screen
    // width.
    m_pageCollection->setContentOffset({static_cast<double>(row + 1) * w, 0}, true);
    if (auto page = std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
            m_pageCollection->cellForItemAtIndexPath({0, static_cast<int>(row)})))
        page->pageScroll()->setContentOffset({0, 0});
    // The animated move lands later: the page counter still shows the page that was answered.
    const auto count = static_cast<int>(questionCount());
    // A single question is tested for separately, because scrollViewDidScroll returns early for it
    // and never updates m_currentPage.
    if (m_currentPage == count || count == 1) goToAnswerPage();
    // This resets the icon alone. The question keeps its mark, and the yellow icon returns when
    // its page does.
    if (question->isRemark()) m_markIcon->setImage(ui::Image::named(kMarker));

    const auto n = static_cast<std::size_t>(number);
    // Tapping the option already chosen leaves the row as it is; a single choice cannot be taken
    // back. Another option first clears the whole row, so at most one stays filled.
    if (m_datiBtnArray[index][n] == kCircleBorder) {
        std::fill(m_datiBtnArray[index].begin(), m_datiBtnArray[index].end(), kCircleBorder);
        m_datiBtnArray[index][n] = kCircleFill;
    }
    if (m_btnTitleArray[index][n] == kBlue) {
        std::fill(m_btnTitleArray[index].begin(), m_btnTitleArray[index].end(), kBlue);
        m_btnTitleArray[index][n] = kWhite;
    }
    m_pageCollection->reloadData();
}

void QuestionPager::mulButtonActionreturnWithSection(std::int64_t, std::int64_t row, std::int64_t number) {
    if (!questionAt(row) || number < 0 || number >= CustomDatiCollectionViewCell::kMulButtons) return;
    if (handedIn()) return;
    const auto index = static_cast<std::size_t>(row);
    const auto n = static_cast<std::size_t>(number);
    auto& image = m_mulDatiBtnArray[index][n];
    image = image == kRectangleFill ? kRectangleBorder : kRectangleFill;
    auto& title = m_mulBtnTitleArray[index][n];
    auto& letters = m_mulAnswer[index];
    const std::string item = AnswerLetters::mulItem(static_cast<int>(number));
    // The title marker tells whether the option was ticked. Image, title and letter list must
    // change together, since the page is drawn from the first two and the answer is built from the
    // third.
    if (title == kWhite) {
        title = kBlue;
        letters.erase(std::remove(letters.begin(), letters.end(), item), letters.end());
    } else {
        title = kWhite;
        if (std::find(letters.begin(), letters.end(), item) == letters.end()) letters.push_back(item);
    }
    // Nothing is sent here; the flags let the paging code and sendChangedAnswers find the question
    // later.
    m_touched[index] = true;
    m_changed[index] = true;
    m_pageCollection->reloadData();
}

void QuestionPager::seedMulAnswer(std::size_t question, const std::vector<int>& numbers) {
    if (question >= m_mulAnswer.size()) return;
    for (int number : numbers) {
        // A number without a button is skipped and the rest still count.
        if (number < 0 || number >= CustomDatiCollectionViewCell::kMulButtons) continue;
        const auto n = static_cast<std::size_t>(number);
        // Neither touched nor changed is set, so ticks filled in this way are not taken for new
        // input by the user.
        m_mulDatiBtnArray[question][n] = kRectangleFill;
        m_mulBtnTitleArray[question][n] = kWhite;
        const std::string item = AnswerLetters::mulItem(number);
        auto& letters = m_mulAnswer[question];
        if (std::find(letters.begin(), letters.end(), item) == letters.end()) letters.push_back(item);
    }
}

void QuestionPager::setSingleChoice(std::size_t question, int number) {
    if (question >= m_datiBtnArray.size() || number < 0 ||
        number >= CustomDatiCollectionViewCell::kRadioButtons)
        return;
    // Clears the row before setting one option, as a tap does, but sends nothing and does not
    // reload; the choice shows when the page is next built.
    std::fill(m_datiBtnArray[question].begin(), m_datiBtnArray[question].end(), kCircleBorder);
    std::fill(m_btnTitleArray[question].begin(), m_btnTitleArray[question].end(), kBlue);
    m_datiBtnArray[question][static_cast<std::size_t>(number)] = kCircleFill;
    m_btnTitleArray[question][static_cast<std::size_t>(number)] = kWhite;
}

std::string QuestionPager::joinedMulAnswer(std::size_t question) const {
    std::string joined;
    // The items follow the order of ticking, not of the options: if the third option was ticked
    // before the first, its item comes first.
    for (const auto& item : mulAnswer(question))
        joined += item;
    return joined;
}

void QuestionPager::sendAnswer(std::size_t question, const std::string& letters,
                               std::function<void()> answered) {
    auto* model = questionAt(static_cast<std::int64_t>(question));
    // When nothing is sent, answered is not called either, so a caller must not count such a call
    // as a reply to wait for.
    if (!model || handedIn()) return;
    // Cleared when the request leaves, not when the reply comes, so that a tick made in between
    // sets it again and is sent later.
    m_changed[question] = false;
    // The list is shared with m_answersInFlight, so goToAnswerPage can still add a follower while
    // the request is on its way.
    auto followers = std::make_shared<std::vector<std::function<void()>>>();
    if (answered) followers->push_back(std::move(answered));
    m_answersInFlight.push_back(followers);
    // The reply may come after the screen has gone. The request does not keep the screen alive,
    // and the followers run in either case.
    std::weak_ptr<QuestionPager> weakSelf = sharedSelf(*this);
    auto done = [weakSelf, followers] {
        // The entry is removed before the followers run, so a sheet opened from then on does not
        // wait for this finished answer.
        if (auto self = weakSelf.lock()) std::erase(self->m_answersInFlight, followers);
        for (const auto& follower : *followers)
            follower();
    };
    TKHTTPManager::sharedInstance()->GetTestPaperAnsSingleWithUserId(
        m_userID, fieldText(model->TestPaperID()), fieldText(model->QuestionPKID()), letters, false,
        [letters, done](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            core::log("QuesRightAns===" + letters);
            core::log("ResultState===" + reply["ResultState"].text());
            done();
        },
        [done](const net::RequestOperation&, const net::Error& error) {
            // A failed request ends the wait as well; without the call to done the sheet would
            // never be told about this answer.
            core::log(error.description);
            done();
        });
}

int QuestionPager::sendChangedAnswers(const std::function<void()>& answered) {
    int sent = 0;
    if (handedIn()) return sent;
    for (std::size_t i = 0; i < questionCount(); ++i) {
        // Single choices are skipped because they were sent at the tap. The returned count equals
        // the number of times answered will run.
        if (!m_changed[i] || !(*m_textPaperArray)[i]->isMultipleChoice()) continue;
        sendAnswer(i, joinedMulAnswer(i), answered);
        ++sent;
    }
    return sent;
}

// MARK: - Bar buttons

void QuestionPager::markPage() {
    auto* question = questionAt(m_hzpageIndex);
    if (!question) return;
    // The mark is kept in the question object alone and no request is sent for it.
    question->setIsRemark(!question->isRemark());
    m_markIcon->setImage(ui::Image::named(question->isRemark() ? kYellowMarker : kMarker));
}

void QuestionPager::goToAnswerPage() {
    auto paperId = paperIdForSheet();
    auto nav = navigationController();
    // This check comes before any sending, so nothing goes out if the sheet cannot be opened.
    if (!paperId || !nav) return;
    // Ticks not yet sent go out first, and the sheet reads the card once they have been answered.
    auto sheet = std::make_shared<AnswerViewController>();
    // Pending replies hold the sheet weakly, so closing it early does not leave it alive until
    // they arrive.
    std::weak_ptr<AnswerViewController> weakSheet = sheet;
    auto arrived = [weakSheet] {
        if (auto waiting = weakSheet.lock()) waiting->answerArrived();
    };
    // So do answers sent before and still on their way (a tick on the last question opens the sheet at once).
    for (const auto& followers : m_answersInFlight)
        followers->push_back(arrived);
    // Counted before sendChangedAnswers, which adds its own requests to the same list. One answer
    // on its way and two changed questions give 1 + 2 = 3, matching three calls of arrived;
    // counting afterwards would include the two twice.
    const int inFlight = static_cast<int>(m_answersInFlight.size());
    sheet->waitForAnswers(inFlight + sendChangedAnswers(arrived));
    sheet->setTime(m_tureTime);
    sheet->setProId(*paperId);
    sheet->setTitleName(m_tittleName);
    sheet->setTextPaperArray(m_textPaperArray);
    // The label is missing until the strip has been built, and the first page is then given
    // instead.
    sheet->setPageStr(m_rightCountLab ? m_rightCountLab->text() : "1");
    sheet->setHandIn(m_handIn);
    nav->pushViewController(sheet, true);
}

void QuestionPager::timeBtnClick() {
    // The pause lasts until the alert is answered; alertViewClickedButtonAtIndex starts the clock
    // again.
    pauseClock();
    m_timeAlert = ui::AlertView::make("", "休息一会儿", sharedAs<ui::AlertViewDelegate>(), "继续答题");
    m_timeAlert->show();
}

void QuestionPager::goBack() {
    m_backAlert =
        ui::AlertView::make("", "您确定要退出答题吗", sharedAs<ui::AlertViewDelegate>(), "取消", {"确定"});
    m_backAlert->show();
}

void QuestionPager::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Both alerts report to this method and are told apart by their address, which is why they are
    // kept as members. In the leave alert the cancel button has index 0 and changes nothing.
    if (&alert == m_timeAlert.get()) {
        startClock();
    } else if (&alert == m_backAlert.get() && index == 1) {
        leave();
    }
}

void QuestionPager::leave() {
    // Unsent ticks go out before the pop. No one waits for the replies, and the requests do not
    // hold the screen.
    sendChangedAnswers();
    if (auto nav = navigationController()) nav->popViewController(true);
}

// MARK: - Clock

void QuestionPager::startClock() {
    // The clock of a paper handed in stays where the hand-in found it.
    if (handedIn()) return;
    // A fire date in the past: the next tick comes at once.
    if (m_timer && m_timer->isValid()) m_timer->setFireDate(0);
}

void QuestionPager::pauseClock() {
    // A far fire date keeps the timer valid so that startClock can wake it; an invalidated timer
    // could not be used again.
    if (m_timer && m_timer->isValid()) m_timer->setFireDate(core::Timer::kDistantFuture);
}

void QuestionPager::stopClockForGood() {
    if (m_timer) m_timer->invalidate();
    // With the pointer empty, later calls to startClock and pauseClock do nothing.
    m_timer.reset();
}

void QuestionPager::setTimeText(const std::string& text) {
    if (m_timeLab) m_timeLab->setText(text);
}

std::string QuestionPager::countUpText(std::int64_t seconds) {
    // 125 seconds give 02:05. Whole hours are dropped, so 3725 seconds give 02:05 as well.
    return twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

void QuestionPager::timerFireMethod() {
    // The text is made before the count goes up, so the first tick shows 00:00. It is also stored,
    // because goToAnswerPage passes the last shown time to the sheet.
    m_tureTime = countUpText(m_textTime);
    setTimeText(m_tureTime);
    ++m_textTime;
}
