/*
 * Lays out one analysed question as a vertically scrolling page: stem, lettered options, answer
 * line, analysis, then knowledge point, tag and difficulty. The constructor creates the views
 * once, hidden and without frames; fill() then places them for a record and may run again on the
 * same cell, so it has to undo what the previous record left behind. Layout runs from top to
 * bottom, and a block takes its position from the frame of the one above it, so the order of the
 * steps matters. layOptions() handles the choices and returns the bottom edge from which fill()
 * carries on. The AnalysisVariant supplies gaps, verdict texts and switches, while the pager
 * supplies the style sheet and the web view delegate.
 */
#include "client/QuestionBank/Review/CustomPageCollectionViewCell.h"

#include "client/App/Basics/blankString.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/QuestionBank/Review/AnalysisPager.h"
#include "platform/core/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const ui::Color kRule = ui::Color::rgb(204, 204, 204);
const ui::Color kCaption = ui::Color::rgb(153, 153, 153);
const ui::Color kAccent = ui::Color::rgb(41, 204, 216);
// The design height at which a web view is exactly as high as the document it reports.
constexpr double kDocumentDesignHeight = 736;

// The marks of one question type: letters, the plain picture and the two mark pictures.
struct OptionLook {
    const char* plain;
    const char* studentMark;
    const char* rightMark;
    double buttonDrop; // how far below the stem the first letter button starts
    double viewInset;  // how much narrower than the screen the option views are
};
// The option view is the screen width less viewInset: on a 320-wide screen 230 for single choice
// and 250 for multiple choice.
const OptionLook kSingle{"s_circle_border@2x.png", "s_circle_redfill@2x.png", "l_circle_fill@2x.png", 21, 90};
const OptionLook kMultiple{"s_rectangle_border@2x.png", "l_ rectangle_redfill@3x.png",
                           "l_ rectangle_fill@3x.png", 30, 70};

std::shared_ptr<ui::ImageView> makeRule() {
    auto rule = std::make_shared<ui::ImageView>();
    rule->setBackgroundColor(kRule);
    return rule;
}

std::shared_ptr<ui::WebView> makeWeb() {
    auto web = std::make_shared<ui::WebView>();
    web->setOpaque(false);
    web->setBackgroundColor(ui::Color::white());
    return web;
}

// Height of the text wrapped at the given width. Callers pass raw HTML, so the tags are measured
// as text too and the result is only a first estimate for a web view's frame.
double textHeight(const std::string& text, double fontSize, double width) {
    return ui::textSize(text, ui::Font::system(fontSize), width).height;
}

// Splits the choices at "###": "x###y" gives two options. A value that is nothing gives no
// options, but an empty text still gives one empty option, and a trailing separator adds an empty
// last one.
std::vector<std::string> splitOptions(const core::Value& choices) {
    std::vector<std::string> options;
    if (choices.isNothing()) return options;
    const std::string text = choices.text();
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find("###", start);
        // Without another separator the rest of the text is the last option.
        options.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        // Steps over the three characters of the separator, so they don't end up in the next
        // option.
        start = at + 3;
    }
    return options;
}

void setShown(const std::shared_ptr<ui::View>& view, bool shown) {
    view->setHidden(!shown);
}

// Also unhides the view, so a view that should stay hidden must be hidden after it is placed.
void place(const std::shared_ptr<ui::View>& view, ui::Rect frame) {
    view->setFrame(frame);
    view->setHidden(false);
}

} // namespace

CustomPageCollectionViewCell::CustomPageCollectionViewCell() {
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    m_pageScroll = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, w, h));
    // A provisional height; fill() sets the real one once the last view of a full page is placed.
    m_pageScroll->setContentSize({w, 2 * h});
    m_pageScroll->setShowsHorizontalScrollIndicator(false);
    m_pageScroll->setShowsVerticalScrollIndicator(false);
    m_pageScroll->setBounces(true);
    m_pageScroll->setAlwaysBounceVertical(true);
    m_pageScroll->setPagingEnabled(false);
    m_pageScroll->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(m_pageScroll);

    m_line0 = makeRule();
    m_line = makeRule();
    m_questionweb = makeWeb();
    std::vector<std::shared_ptr<ui::View>> views{m_line0, m_line, m_questionweb};
    for (int i = 0; i < kOptionRows; ++i) {
        auto button = std::make_shared<DownloadBtn>();
        // optionButton() and optionView() find the rows again by these tags, so the two tag ranges
        // must not overlap.
        button->setTag(kFirstButtonTag + i);
        auto option = makeWeb();
        option->setTag(kFirstOptionViewTag + i);
        views.push_back(button);
        views.push_back(option);
    }
    m_line2 = makeRule();
    m_rightLab = ui::Label::make({}, "正解:", 15);
    m_rightLab1 = ui::Label::make({}, "", 15, ui::Color::rgb(40, 197, 208));
    m_rightLab1->setTextAlignment(ui::TextAlignment::Left);
    m_rightLab2 = ui::Label::make({}, ", 你的答案:", 15);
    m_rightLab3 = ui::Label::make({}, "", 15, ui::Color::rgb(236, 109, 129));
    m_rightLab3->setTextAlignment(ui::TextAlignment::Left);
    m_rightLab4 = ui::Label::make({}, "", 15);
    m_jiexiLab = ui::Label::make({}, "解析尚未更新", 15, kCaption);
    m_jiexiLab2 = makeWeb();
    m_jiexiLab3 = std::make_shared<ui::Label>();
    m_biaoqian = ui::Label::make({}, "知识点:", 15, kCaption);
    m_biaoqian2 = ui::Label::make({}, "", 15);
    m_biaoqian2->setNumberOfLines(0);
    m_laiyuan = ui::Label::make({}, "标签:", 15, kCaption);
    m_laiyuan2 = ui::Label::make({}, "", 15);
    m_nanDu = ui::Label::make({}, "难度:", 15, kCaption);
    m_nanDuImg = std::make_shared<ui::ImageView>();
    m_nanDuImg->setImage(ui::Image::named("normal@2x.png"));
    // The views have different types, and the braced list needs a single one, hence the casts to
    // the base class.
    for (const auto& view :
         {std::static_pointer_cast<ui::View>(m_line2), std::static_pointer_cast<ui::View>(m_rightLab),
          std::static_pointer_cast<ui::View>(m_rightLab1), std::static_pointer_cast<ui::View>(m_rightLab2),
          std::static_pointer_cast<ui::View>(m_rightLab3), std::static_pointer_cast<ui::View>(m_rightLab4),
          std::static_pointer_cast<ui::View>(m_jiexiLab), std::static_pointer_cast<ui::View>(m_jiexiLab2),
          std::static_pointer_cast<ui::View>(m_jiexiLab3), std::static_pointer_cast<ui::View>(m_biaoqian),
          std::static_pointer_cast<ui::View>(m_biaoqian2), std::static_pointer_cast<ui::View>(m_laiyuan),
          std::static_pointer_cast<ui::View>(m_laiyuan2), std::static_pointer_cast<ui::View>(m_nanDu),
          std::static_pointer_cast<ui::View>(m_nanDuImg)})
        views.push_back(view);
    // Nothing shows before the first fill.
    for (const auto& view : views) {
        view->setHidden(true);
        m_pageScroll->addSubview(view);
    }
}

// Gives null when no view with that tag is a DownloadBtn. The constructor makes rows 0 to
// kOptionRows - 1, and callers use the result unchecked, so row must stay in that range.
std::shared_ptr<DownloadBtn> CustomPageCollectionViewCell::optionButton(int row) const {
    return std::dynamic_pointer_cast<DownloadBtn>(m_pageScroll->viewWithTag(kFirstButtonTag + row));
}

std::shared_ptr<ui::WebView> CustomPageCollectionViewCell::optionView(int row) const {
    return std::dynamic_pointer_cast<ui::WebView>(m_pageScroll->viewWithTag(kFirstOptionViewTag + row));
}

// Switches everything from the rule above the answer line downwards. The rule under the stem,
// m_line0, is left out because it shows on every page. It overrides earlier hiding of single
// views, so fill() calls it before deciding about them.
void CustomPageCollectionViewCell::showBelowOptions(bool shown) {
    for (const auto& view :
         {std::static_pointer_cast<ui::View>(m_line2), std::static_pointer_cast<ui::View>(m_rightLab),
          std::static_pointer_cast<ui::View>(m_rightLab1), std::static_pointer_cast<ui::View>(m_rightLab2),
          std::static_pointer_cast<ui::View>(m_rightLab3), std::static_pointer_cast<ui::View>(m_rightLab4),
          std::static_pointer_cast<ui::View>(m_jiexiLab), std::static_pointer_cast<ui::View>(m_jiexiLab2),
          std::static_pointer_cast<ui::View>(m_jiexiLab3), std::static_pointer_cast<ui::View>(m_line),
          std::static_pointer_cast<ui::View>(m_biaoqian), std::static_pointer_cast<ui::View>(m_biaoqian2),
          std::static_pointer_cast<ui::View>(m_laiyuan), std::static_pointer_cast<ui::View>(m_laiyuan2),
          std::static_pointer_cast<ui::View>(m_nanDu), std::static_pointer_cast<ui::View>(m_nanDuImg)})
        setShown(view, shown);
}

// Fills the option rows, marks the letters and returns the bottom of the last visible option, or
// stemBottom when there is none. The stem's frame must be final before the call, because the rows
// are positioned from it.
double CustomPageCollectionViewCell::layOptions(const JieXiModel& record, const AnalysisVariant& variant,
                                                AnalysisPager& pager, double stemBottom) {
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    const std::string type = shownText(record.QuesAnswerType());
    const bool single = type == "单选题";
    const bool multiple = type == "多选题";
    std::vector<std::string> options;
    // Any other question type keeps the list empty, so all rows are hidden below.
    if (single || multiple) options = splitOptions(record.QuesAnswerChoice());
    // Six rows at most; letters go on past E for a single-choice question with more options.
    const int rows = std::min<int>(static_cast<int>(options.size()), kOptionRows);
    const OptionLook& look = multiple ? kMultiple : kSingle;
    const double stemHeight = m_questionweb->frame().height();
    const double stemTop = m_questionweb->frame().y();
    double bottom = stemBottom;
    // Cleared so that a record without options doesn't keep the last row of the previous one;
    // after the loop they hold the last visible row.
    m_radioBtn.reset();
    m_radioweb.reset();
    for (int i = 0; i < kOptionRows; ++i) {
        auto button = optionButton(i);
        auto view = optionView(i);
        if (i >= rows) {
            // This row may still show an option of a longer earlier record, so it is hidden and
            // its page emptied.
            button->setHidden(true);
            view->setHidden(true);
            view->loadHTMLString("");
            continue;
        }
        // Rows are 67 units apart on a 568-high screen and scale with the height. There, with a
        // stem 100 high, the fourth row has rowY 100 + 201 = 301; its view starts at 322, is 70
        // high, and so returns 392 as the bottom.
        const double rowY = stemTop + stemHeight + 67.0 * i * h / 568;
        place(button, {10 * w / 320, rowY + look.buttonDrop, 30, 30});
        button->setTitle(std::string(1, static_cast<char>('A' + i)));
        // Colour and picture go back to unmarked first, since a previous record may have left this
        // letter marked.
        button->setTitleColor(kAccent);
        button->setBackgroundImage(ui::Image::named(look.plain));
        place(view, {45 * w / 320, rowY + 21, w - look.viewInset, 70 * h / 568});
        view->setDelegate(pager.webDelegate());
        view->scrollView()->setBackgroundColor(ui::Color::clear());
        view->loadHTMLString(pager.reSizeImageWithHTML(options[static_cast<std::size_t>(i)]));
        view->setScalesPageToFit(true);
        m_radioBtn = button;
        m_radioweb = view;
        bottom = view->frame().maxY();
    }
    if (rows == 0) return bottom;

    // The letter turns white to stand out on the mark picture.
    auto mark = [&](int row, const char* image) {
        auto button = optionButton(row);
        button->setBackgroundImage(ui::Image::named(image));
        button->setTitleColor(ui::Color::white());
    };
    const core::Value& given = record.TestPaperAns();
    const core::Value& right = record.QuesRightAns();
    if (single) {
        // Returns before either loop, so the right answer isn't marked either.
        if (variant.nullAnswerShowsOptionsOnly && given.isNull()) return bottom;
        // Exact text equality: the student's choice first, so the right answer's picture wins.
        const std::string givenText = given.isNothing() ? std::string() : given.text();
        const std::string rightText = right.isNothing() ? std::string() : right.text();
        for (int i = 0; i < rows; ++i)
            if (givenText == std::string(1, static_cast<char>('A' + i))) mark(i, look.studentMark);
        // With "B" both given and right, row 1 gets the student's picture first and this loop
        // replaces it.
        for (int i = 0; i < rows; ++i)
            if (rightText == std::string(1, static_cast<char>('A' + i))) mark(i, look.rightMark);
        return bottom;
    }
    core::log("我的答案===" + given.text());
    // Looks for each letter anywhere in the answer, so order and separators don't matter. Given
    // "AB" with "BC" right, A keeps the student's picture, while B and C end with the right one
    // because the second loop runs later.
    for (int i = 0; i < rows; ++i)
        if (given.text().find(static_cast<char>('A' + i)) != std::string::npos) mark(i, look.studentMark);
    core::log("正确答案===" + right.text());
    for (int i = 0; i < rows; ++i)
        if (right.text().find(static_cast<char>('A' + i)) != std::string::npos) mark(i, look.rightMark);
    return bottom;
}

// Shows a record in this cell, replacing whatever it showed before.
void CustomPageCollectionViewCell::fill(const JieXiModel& record, const AnalysisVariant& variant,
                                        AnalysisPager& pager) {
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    const double left = 10 * w / 320;
    const bool pro49 = SignInKeys::pro().text() == "49";

    // Stem.
    const std::string stem = shownText(record.QuesContent());
    place(m_questionweb, {10, 0, w - 20, textHeight(stem, 18, w - 20)});
    m_questionweb->setDelegate(pager.webDelegate());
    m_questionweb->loadHTMLString(pager.reSizeImageWithHTML(stem));
    m_questionweb->setScalesPageToFit(true);
    if (pro49) {
        // atof gives 0 when the script returns no number; the frame is then 15 high until the page
        // height check below raises it. On a 736-high screen a document of 500 gives 500 / 2.5 +
        // 15 = 215.
        const double document = std::atof(
            m_questionweb->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight").c_str());
        m_questionweb->setFrame({10, 0, w - 20, document * h / kDocumentDesignHeight / 2.5 + 15});
    }
    // As on the practice page, the stem's frame is at least as high as its page laid out, or a stem
    // of a few lines is cut.
    if (m_questionweb->pageHeight() > m_questionweb->frame().height())
        m_questionweb->setFrame({10, 0, w - 20, m_questionweb->pageHeight()});
    // Read only after the last change to the stem's frame, as the rule and the answer line depend
    // on it.
    const double stemBottom = m_questionweb->frame().maxY();
    place(m_line0, {0, stemBottom, w, 1});

    // Options.
    const double optionsBottom = layOptions(record, variant, pager, stemBottom);

    if (variant.nullAnswerShowsOptionsOnly && record.TestPaperAns().isNull()) {
        // A favourite never answered: the options are all there is to show.
        showBelowOptions(false);
        return;
    }
    // An earlier record may have hidden these views. This has to come before the blank answer and
    // missing analysis cases below, which hide some of them again.
    showBelowOptions(true);
    place(m_line2, {0, optionsBottom + variant.line2Gap, w, 1});

    // Answer line.
    const double y = m_line2->frame().y() + 10;
    const ui::Font font = ui::Font::system(15);
    place(m_rightLab, {left, y, 72, 20});
    const std::string rightAnswer = shownText(record.QuesRightAns());
    const double rightWidth = ui::textSize(rightAnswer, font, 100).width;
    // On a 320-wide screen the caption ends at 82. An overlap of 15 starts the answer at 67, and a
    // measured width of 10 plus 30 extra ends it at 107, where the next caption begins.
    place(m_rightLab1, {m_rightLab->frame().maxX() - variant.rightAnswerOverlap, y,
                        rightWidth + variant.rightAnswerExtra, 20});
    m_rightLab1->setText(rightAnswer);
    place(m_rightLab2, {m_rightLab1->frame().maxX(), y, 100, 20});
    // Restores the caption, which an unanswered record replaces with its own text.
    m_rightLab2->setText(", 你的答案:");
    const std::string given = record.TestPaperAns().text();
    const double givenWidth = ui::textSize(given, font, 100).width;
    place(m_rightLab3, {m_rightLab2->frame().maxX() - variant.userAnswerOverlap, y,
                        givenWidth + variant.userAnswerExtra, 20});
    m_rightLab3->setText(given);
    place(m_rightLab4, {m_rightLab3->frame().maxX(), y, 100, 20});
    // The whole text must match, so the same letters in another order count as wrong here, even
    // though the option marks ignore order. A right answer that isn't a string is never matched.
    const bool answeredRight = record.QuesRightAns().isString() && given == record.QuesRightAns().string();
    m_rightLab4->setText(answeredRight ? variant.rightVerdict : variant.wrongVerdict);
    // Runs after place(), which would show both labels again.
    if (isBlankString(given)) {
        m_rightLab2->setText(variant.unanswered);
        m_rightLab3->setHidden(true);
        m_rightLab4->setHidden(true);
    }

    // Analysis: only the first one shows.
    place(m_jiexiLab, {left, m_rightLab->frame().maxY() + 10, 40, 20});
    // The height of 1 stands when there is no analysis, so the knowledge point moves up close to
    // the heading.
    place(m_jiexiLab2, {left, m_jiexiLab->frame().maxY(), w - 30, 1});
    if (!record.KeyPContent().empty()) {
        const JieXiRom& analysis = *record.KeyPContent().front();
        const std::string html = shownText(analysis.KeyPContent());
        m_jiexiLab2->setFrame({left, m_jiexiLab->frame().maxY(), w - 20, textHeight(html, 18, w - 20)});
        m_jiexiLab->setText("解析:");
        m_jiexiLab2->setScalesPageToFit(true);
        m_jiexiLab2->setBackgroundColor(ui::Color::white());
        m_jiexiLab2->scrollView()->setBackgroundColor(ui::Color::white());
        m_jiexiLab2->setDelegate(pager.webDelegate());
        m_jiexiLab2->loadHTMLString(pager.reSizeImageWithHTML(html));
        // For a document of 300, a 920-high screen gives 300 * 920 / 736 = 375, while a 568-high
        // one gives about 231 and the document's 300 is used.
        const double document = std::atof(
            m_jiexiLab2->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight").c_str());
        // The page's height scaled to the screen is less than the page itself on a screen lower
        // than the design's, which cut every analysis of three lines or more: the frame never is.
        const double height = std::max(
            document,
            pro49 ? document * h / kDocumentDesignHeight * 0.5 + 15 : document * h / kDocumentDesignHeight);
        // Replaces the estimated height; the rule and the blocks below are placed from this bottom
        // edge.
        m_jiexiLab2->setFrame({left, m_jiexiLab->frame().maxY(), w - 20, height});
        place(m_line, {0, m_jiexiLab2->frame().maxY(), w, 1});
        place(m_jiexiLab3, {m_jiexiLab->frame().maxX() + 5, m_rightLab->frame().maxY() + 10, 300, 20});
        m_jiexiLab3->setText("(来自: " + analysis.KeyPAuthor().text() + ")");
        m_jiexiLab3->setTextColor(kCaption);
        m_jiexiLab3->setFont(ui::Font::system(15));
    } else {
        // Heading, source and page may still hold the previous record's analysis.
        m_jiexiLab->setText("解析尚未更新");
        m_jiexiLab3->setText("");
        m_jiexiLab2->loadHTMLString("");
        // The rule was shown by showBelowOptions(true), so a variant that doesn't want it must
        // hide it explicitly.
        if (variant.lineWithoutAnalysis)
            place(m_line, {0, m_jiexiLab2->frame().maxY(), w, 1});
        else
            m_line->setHidden(true);
    }

    // Knowledge point, tag and difficulty.
    place(m_biaoqian, {left, m_jiexiLab2->frame().maxY() + 10, 100, 20});
    place(m_biaoqian2, {left, m_biaoqian->frame().maxY(), w - 10, 40});
    m_biaoqian2->setText(shownText(record.QuesAboutKeyP()));
    place(m_laiyuan, {left, m_biaoqian2->frame().maxY() + 10, 100, 20});
    place(m_laiyuan2, {left, m_laiyuan->frame().maxY() + 10, w, 20});
    m_laiyuan2->setText(isBlankString(record.SubTim()) ? std::string("无") : record.SubTim().text());
    place(m_nanDu, {left, m_laiyuan2->frame().maxY() + 10, 100, 20});
    place(m_nanDuImg, {left, m_nanDu->frame().maxY(), 44, 14});
    // Any text other than these two, an empty one included, gets the normal picture.
    const std::string difficulty = record.QuesDifficulty().text();
    const char* picture = difficulty == "简单"   ? "easy@2x.png"
                          : difficulty == "困难" ? "difficult@2x.png"
                                                 : "normal@2x.png";
    m_nanDuImg->setImage(ui::Image::named(picture));

    // Counted from the top of the picture, which is 14 high, so 142 of empty space stay below it
    // for scrolling.
    m_pageScroll->setContentSize({w, m_nanDuImg->frame().y() + 156});
    // Otherwise a cell filled again would open at the position where the previous question was
    // left.
    m_pageScroll->setContentOffset({0, 0}, false);
}
