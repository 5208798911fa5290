/*
 * Shows analysed questions as horizontal pages below a bar and a counter strip. The records come
 * from the subclass's getRequest, or from a cache file written earlier in this run for the same
 * paper; takeRecords turns them into models, then build lays out bar, strip and pages. From there
 * scrolling drives the screen: scrollViewDidScroll turns the offset into the page number in
 * m_currentPage, and recordInView uses that number to find the question that the star button
 * marks.
 */
#include "client/QuestionBank/Review/AnalysisPager.h"

#include "client/App/Basics/blankString.h"
#include "client/App/Basics/CleanClass.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/DaTiKa.h"
#include "client/QuestionBank/Review/CustomPageCollectionViewCell.h"
#include "client/QuestionBank/Review/ErrorModel.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <map>

namespace {

// Grey is the strip's colour until a scroll event recolours it, which happens only for variants
// with colouredStrip.
const ui::Color kStripGrey = ui::Color::rgb(249, 249, 249);
const ui::Color kStripRight = ui::Color::rgb(239, 254, 255);
const ui::Color kStripWrong = ui::Color::rgb(255, 239, 239);

// The paper each cache file was written for, kept while the application runs. A file is read only
// for that paper, so two reports open at once never show each other's questions; a file left from
// before a launch is never read.
std::map<AnalysisVariant::Cache, std::string>& cachedPapers() {
    // Shared by all analysis screens and empty at launch, which is why a file from an earlier run
    // never matches.
    static std::map<AnalysisVariant::Cache, std::string> papers;
    return papers;
}

bool cacheHolds(AnalysisVariant::Cache cache, const std::string& paper) {
    const bool exists =
        cache == AnalysisVariant::Cache::All ? CleanClass::fileManagerAll() : CleanClass::fileManagerError();
    const auto it = cachedPapers().find(cache);
    // Both are needed: the file can be gone while its entry remains, and a file can exist that
    // belongs to another paper.
    return exists && it != cachedPapers().end() && it->second == paper;
}

} // namespace

std::string AnalysisPager::reSizeImageWithHTML(const std::string& html) const {
    // For this value the text keeps its own sizes and images are only centred on the line;
    // otherwise text is set to 16px on 20px lines and images to 300px wide.
    if (SignInKeys::pro().text() == "49") return "<style>img {vertical-align:middle;}</style>" + html;
    return "<style>*{font-size:16px;line-height:20px;}p {width:ScreenWidthpx !important;}img {width:300px "
           "!important; height:auto !important;}</style>" +
           html;
}

void AnalysisPager::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    m_userID = SignInKeys::accessToken().text();
    // The bar is there from the start, so a failed request still leaves a way back.
    initNav();
    if (m_variant.cache != AnalysisVariant::Cache::None) {
        fileManager();
        return;
    }
    // A strong reference: the pending request keeps the screen alive, so the callback can use its
    // members without a check.
    auto self = sharedSelf(*this);
    getRequest([self](const core::Value& reply) {
        self->m_textPaperArray.clear();
        self->takeRecords(reply);
        self->build();
    });
}

// Serves the questions from the cache file when it was written for this paper; otherwise requests
// them and writes the file for the next opening.
void AnalysisPager::fileManager() {
    const bool all = m_variant.cache == AnalysisVariant::Cache::All;
    // Copied now, so the file is recorded under the paper that was asked for even if the id is
    // changed before the reply.
    const std::string paper = m_TestPPKID.text();
    if (cacheHolds(m_variant.cache, paper)) {
        takeRecords(all ? CleanClass::readAllArr() : CleanClass::readErrorArr());
        build();
        return;
    }
    auto self = sharedSelf(*this);
    const auto cache = m_variant.cache;
    getRequest([self, cache, paper](const core::Value& reply) {
        // takeRecords only appends, so the list is emptied first.
        self->m_textPaperArray.clear();
        self->takeRecords(reply);
        // A reply that is no array is not stored; the present file and its entry stay as they are.
        if (reply.isArray()) {
            if (cache == AnalysisVariant::Cache::All)
                CleanClass::saveAll(reply);
            else
                CleanClass::saveError(reply);
            // The entry is written only if a file is there after saving; otherwise it is erased
            // and the next opening asks the server again.
            const bool stored = cache == AnalysisVariant::Cache::All ? CleanClass::fileManagerAll()
                                                                     : CleanClass::fileManagerError();
            if (stored)
                cachedPapers()[cache] = paper;
            else
                cachedPapers().erase(cache);
        }
        self->build();
    });
}

void AnalysisPager::takeRecords(const core::Value& reply) {
    // Records come only from the objects of an array; any other reply shows no questions.
    const bool errors = m_variant.cache == AnalysisVariant::Cache::Error;
    for (const auto& row : reply.items()) {
        if (!row.isObject()) continue;
        if (errors)
            m_textPaperArray.push_back(std::make_shared<ErrorModel>(row));
        else
            m_textPaperArray.push_back(std::make_shared<JieXiModel>(row));
    }
}

void AnalysisPager::build() {
    // The bar is made again because its star depends on the first record, which was not there in
    // viewDidLoad. The strip comes before the pages, since scrolling them writes to its labels.
    initNav();
    createTittleView();
    createPageCollection();
    // Here m_currentPage is still the 0-based start index: index 4 on a screen 320 points wide
    // gives offset 1280. The scroll handler turns that offset into page 5, counted from 1.
    if (m_currentPage != 0)
        m_pageCollection->setContentOffset({static_cast<double>(m_currentPage) * ui::Screen::width(), 0},
                                           false);
}

void AnalysisPager::removeBar() {
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{m_bar.background, m_bar.arrow, m_bar.back,
                                                                   m_leftBtn, m_sheetBtn})
        if (view) view->removeFromSuperview();
}

void AnalysisPager::initNav() {
    // Runs at load and again from build, so the earlier bar must go or the two would lie on top of
    // each other.
    removeBar();
    auto& root = *view();
    const auto weak = weakSelf(*this);
    // Wraps a method as a tap handler with a weak reference. The screen owns the buttons, so a
    // strong one would form a cycle and keep it alive.
    auto with = [weak](void (AnalysisPager::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto self = weak.lock()) (self.get()->*action)();
        };
    };
    m_bar = PracticeBar::build(root, "", 17, [weak] {
        if (auto self = weak.lock()) self->goBack();
    });
    const double sw40 = ui::scaleWidth(40);
    m_leftBtn = std::make_shared<ui::Button>(ui::Rect(ui::scaleWidth(85), ui::scaleHeight(23), sw40, sw40));
    m_leftBtnImage = std::make_shared<ui::ImageView>(ui::Rect(10, 8, ui::scaleWidth(20), ui::scaleWidth(20)));
    m_leftBtn->addSubview(m_leftBtnImage);
    m_leftBtn->addTarget(this, with(&AnalysisPager::goToMarkPage), ui::ControlEvent::TouchUpInside);
    root.addSubview(m_leftBtn);
    m_sheetBtn = std::make_shared<ui::Button>(ui::Rect(ui::scaleWidth(195), ui::scaleHeight(23), sw40, sw40));
    auto sheetImage =
        std::make_shared<ui::ImageView>(ui::Rect(10, 8, ui::scaleWidth(25), ui::scaleWidth(20)));
    sheetImage->setImage(ui::Image::named("answer_sheet_icon@2x.png"));
    m_sheetBtn->addSubview(sheetImage);
    m_sheetBtn->addTarget(this, with(&AnalysisPager::goToAnswerPage), ui::ControlEvent::TouchUpInside);
    root.addSubview(m_sheetBtn);

    // Stays when there are no records or when the collect value is neither "1" nor "0".
    std::string image = "favorite@3x.png";
    if (!m_textPaperArray.empty()) {
        const std::string& collect = m_textPaperArray.front()->QuesIsCollect();
        if (collect == "1") image = "fill_favorite_white@3x.png";
        if (collect == "0") image = "favorite@2x.png";
    }
    m_leftBtnImage->setImage(ui::Image::named(image));
}

void AnalysisPager::createTittleView() {
    // A second call replaces the strip instead of stacking another one on it.
    if (m_pageTittleView) m_pageTittleView->removeFromSuperview();
    const double w = ui::Screen::width();
    m_pageTittleView = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(64), w, ui::scaleHeight(30)));
    m_pageTittleView->setBackgroundColor(kStripGrey);
    view()->addSubview(m_pageTittleView);

    // Inside the strip, the left edge, the right margins and the heights are points; the rest scales.
    const double top = ui::scaleHeight(7);
    const double counterWidth = ui::scaleWidth(30);
    m_leftLab = std::make_shared<ui::Label>(ui::Rect(10, top, ui::scaleWidth(240), 16));
    m_leftLab->setFont(ui::Font::system(14));
    m_leftLab->setAlpha(0.6);
    m_leftLab->setText(m_variant.nodeTitle ? "专项练习 (" + m_labName + ")" : m_labName);
    // The counter is laid out from the right: with a screen of 320 and a label width of 30, the
    // total starts at 280 and the current number at 248, a gap of 2 between them.
    m_rightLab = std::make_shared<ui::Label>(ui::Rect(w - 10 - counterWidth, top, counterWidth, 16));
    m_rightLab->setFont(ui::Font::system(12));
    m_rightLab->setAlpha(0.6);
    m_rightLab->setTextAlignment(ui::TextAlignment::Left);
    m_rightLab->setText("/ " + std::to_string(m_textPaperArray.size()));
    m_rightLab2 = std::make_shared<ui::Label>(
        ui::Rect(m_rightLab->frame().x() - 2 - counterWidth, top, counterWidth, 16));
    m_rightLab2->setFont(ui::Font::system(14));
    m_rightLab2->setTextColor(ui::Color::rgb(41, 204, 216));
    m_rightLab2->setTextAlignment(ui::TextAlignment::Right);
    // The counter either counts the loaded records or takes number and total from the record
    // itself; in the second case an empty list leaves the current number blank.
    if (!m_variant.counterFromRecord) {
        m_rightLab2->setText("1");
    } else if (!m_textPaperArray.empty()) {
        const auto& first = *m_textPaperArray.front();
        m_rightLab->setText(" /" + first.AllQuesCount().text());
        m_rightLab2->setText(first.PaperQuesNUM().text());
    }
    for (const auto& label : {m_leftLab, m_rightLab, m_rightLab2})
        m_pageTittleView->addSubview(label);
}

void AnalysisPager::createPageCollection() {
    if (m_pageCollection) m_pageCollection->removeFromSuperview();
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    ui::FlowLayout layout;
    layout.scrollDirection = ui::ScrollDirection::Horizontal;
    // With no spacing and items as wide as the screen, one page is exactly one screen width; the
    // offset sums in build and scrollViewDidScroll rely on this.
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    layout.itemSize = {w, h};
    // Starts at 94 scaled units, where the strip (64 plus 30) ends.
    m_pageCollection = std::make_shared<ui::CollectionView>(ui::Rect(0, ui::scaleHeight(94), w, h), layout);
    m_pageCollection->setPagingEnabled(true);
    m_pageCollection->setBounces(false);
    m_pageCollection->setBackgroundColor(ui::Color::clear());
    m_pageCollection->registerCellClass<CustomPageCollectionViewCell>(
        CustomPageCollectionViewCell::kReuseIdentifier);
    m_pageCollection->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    m_pageCollection->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    view()->addSubview(m_pageCollection);
}

void AnalysisPager::viewWillAppear(bool) {
    // The screen draws its own bar, so the navigation controller's is hidden each time it appears.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

void AnalysisPager::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

int AnalysisPager::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(m_textPaperArray.size());
}

std::shared_ptr<ui::CollectionViewCell> AnalysisPager::cellForItemAtIndexPath(ui::CollectionView& collection,
                                                                              const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<CustomPageCollectionViewCell>(
        collection.dequeueReusableCellWithReuseIdentifier(CustomPageCollectionViewCell::kReuseIdentifier,
                                                          ip));
    // A row outside the records returns the cell unfilled rather than reading past the list.
    if (!cell || ip.row < 0 || ip.row >= static_cast<int>(m_textPaperArray.size())) return cell;
    cell->fill(*m_textPaperArray[static_cast<std::size_t>(ip.row)], m_variant, *this);
    return cell;
}

JieXiModelPtr AnalysisPager::recordInView() const {
    // Zero means that no scroll event has come yet and stands for the first record; after
    // scrolling the number counts from 1, so page 5 is index 4.
    const std::int64_t index = m_currentPage == 0 ? 0 : m_currentPage - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(m_textPaperArray.size())) return nullptr;
    return m_textPaperArray[static_cast<std::size_t>(index)];
}

void AnalysisPager::showFavourite(bool favourite) {
    m_leftBtnImage->setImage(ui::Image::named(favourite ? "fill_favorite_white@3x.png" : "favorite@2x.png"));
}

void AnalysisPager::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Events of other scroll views must not move the page number.
    if (&scrollView != m_pageCollection.get()) return;
    const double w = scrollView.frame().width();
    const double x = scrollView.contentOffset().x;
    // Guards the division below while the view has no width.
    if (w <= 0) return;
    // The page changes at the half-way point. With w = 320, x = 0 gives floor(-0.5) + 2 = 1, x =
    // 159 still gives 1, and x = 160 gives 2.
    m_currentPage = static_cast<std::int64_t>(std::floor((x - w / 2) / w)) + 2;
    if (!m_variant.counterFromRecord) m_rightLab2->setText(std::to_string(m_currentPage));
    if (m_textPaperArray.empty()) return;
    // A page past either end shows no record: nothing follows it.
    if (m_currentPage < 1 || m_currentPage > static_cast<std::int64_t>(m_textPaperArray.size())) return;
    const JieXiModel& record = *m_textPaperArray[static_cast<std::size_t>(m_currentPage - 1)];
    if (m_variant.counterFromRecord) m_rightLab2->setText(record.PaperQuesNUM().text());
    // The star follows the record's own mark, which a marking reply may have changed since it was
    // loaded.
    showFavourite(record.isRemark());
    m_QuestPKID = std::to_string(record.QuestionPKID());
    if (m_variant.colouredStrip) {
        // Two blank answers would compare equal, so the blank check makes an unanswered question
        // count as wrong.
        const bool right = record.TestPaperAns().text() == record.QuesRightAns().text() &&
                           !isBlankString(record.TestPaperAns());
        m_pageTittleView->setBackgroundColor(right ? kStripRight : kStripWrong);
    }
}

// Sends the mark request for the question in view; the star and the record change only when the
// reply confirms the new state.
void AnalysisPager::goToMarkPage() {
    if (m_textPaperArray.empty()) return;
    auto record = recordInView();
    if (!record) return;
    if (isBlankString(m_QuestPKID)) m_QuestPKID = std::to_string(m_textPaperArray.front()->QuestionPKID());
    // The reply changes the question whose id goes out now, wherever the student has paged by then.
    const std::string sent = std::to_string(record->QuestionPKID());
    const auto weak = weakSelf(*this);
    TKHTTPManager::sharedInstance()->SetUserQuesCollectWithUserId(
        m_userID, sent, false,
        [weak, record](const net::RequestOperation&, const core::Value& reply) {
            const std::string state = reply["ResultState"].text();
            // "2" means now marked and "1" not marked; any other state leaves record and star
            // untouched.
            if (state != "1" && state != "2") return;
            record->setIsRemark(state == "2");
            auto self = weak.lock();
            // The star belongs to the page in view, so it is redrawn only if that is still the
            // question the reply is for.
            if (self && self->recordInView() == record) self->showFavourite(record->isRemark());
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

void AnalysisPager::goToAnswerPage() {
    auto nav = navigationController();
    if (!nav) return;
    // Variants that do not push a sheet go back to the screen below without animation.
    if (!m_variant.pushesAnswerSheet) {
        nav->popViewController(false);
        return;
    }
    auto sheet = std::make_shared<DaTiKa>();
    // The sheet is given only the number of questions, not the records.
    sheet->setArrayCount(static_cast<std::int64_t>(m_textPaperArray.size()));
    nav->pushViewController(sheet, true);
}

void AnalysisPager::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}
