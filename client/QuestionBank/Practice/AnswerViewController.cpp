/*
 * Shows a paper's answer card as a grid of numbered buttons and hands the paper in. viewDidLoad
 * builds the views and then reads the card, or leaves that to answerArrived while answers are
 * still on their way. A number or the back arrow sets the index on the question screen below and
 * pops to it. The submit button asks first if a question is open, then getTiJiaoRequest sends the
 * paper and pushes the report. The PaperHandIn record, shared with other screens, decides whether
 * to send and whether the report must wait.
 */
#include "client/QuestionBank/Practice/AnswerViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "client/QuestionBank/Practice/QuestionPager.h"
#include "client/QuestionBank/Review/JieXiViewController.h"
#include "platform/core/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <utility>

namespace {

const ui::Color kAccent = ui::Color::rgb(41, 204, 216);

} // namespace

void AnswerViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(ui::Color::white());
    // Read once per load; the card request and the hand-in both send this text.
    m_userId = SignInKeys::accessToken().text();
    m_array.clear();
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();

    // The closures sit in views this screen owns, so a strong pointer in them would keep the
    // screen alive for good.
    const auto weak = weakSelf(*this);
    PracticeBar::build(root, "", 17, [weak] {
        if (auto self = weak.lock()) self->goBack();
    });
    // The taking screen's marker and sheet icons, inert here.
    const char* icons[] = {"marker_icon@2x.png", "answer_sheet_icon@2x.png"};
    const double xs[] = {85, 195};
    for (int i = 0; i < 2; ++i) {
        auto icon = std::make_shared<ui::Button>(ui::scaleRect(xs[i], 23, 40, 40));
        icon->setImage(ui::Image::named(icons[i]));
        root.addSubview(icon);
    }

    auto label = std::make_shared<ui::Label>(ui::scaleRect(10, 80, 36, 12));
    label->setText("答题卡");
    label->setTextColor(ui::Color::rgb(153, 153, 153));
    label->setAdjustsFontSizeToFitWidth(true);
    root.addSubview(label);

    const ui::FlowLayout layout = DatiCollectionViewCell::gridLayout();
    m_collectionView = std::make_shared<ui::CollectionView>(
        ui::Rect(0, ui::scaleHeight(100), w, ui::scaleHeight(400)), layout);
    m_collectionView->setBackgroundColor(ui::Color::white());
    m_collectionView->registerCellClass<DatiCollectionViewCell>(DatiCollectionViewCell::kReuseIdentifier);
    m_collectionView->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    m_collectionView->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    root.addSubview(m_collectionView);

    auto submit = std::make_shared<ui::Button>(
        ui::Rect(20, h - ui::scaleHeight960(100), w - 40, ui::scaleHeight960(60)));
    submit->setCornerRadius(20);
    submit->setBackgroundColor(kAccent);
    submit->setTitle("提交查看结果");
    submit->setTitleColor(ui::Color::white());
    submit->setFont(ui::Font::system(16));
    submit->addTarget(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->gotiJiao();
        },
        ui::ControlEvent::TouchUpInside);
    root.addSubview(submit);

    // Stays last: the reply reloads the collection view, which must exist by then. With two
    // answers awaited, the first arrival leaves one and returns; the second reaches zero and reads
    // the card.
    if (m_answersAwaited > 0)
        m_cardWaiting = true;
    else
        getRequest();
}

// An arrival before the view has loaded just lowers the count, because m_cardWaiting is still
// false; viewDidLoad then finds zero and reads the card itself.
void AnswerViewController::answerArrived() {
    if (m_answersAwaited > 0) --m_answersAwaited;
    if (m_answersAwaited > 0 || !m_cardWaiting) return;
    // Cleared first, so a further arrival can't read the card again and append its rows a second
    // time.
    m_cardWaiting = false;
    getRequest();
}

void AnswerViewController::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

void AnswerViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

void AnswerViewController::getRequest() {
    // The strong pointer keeps the screen and its collection view alive until the reply has been
    // handled, even if the user has left.
    auto self = sharedSelf(*this);
    TKHTTPManager::sharedInstance()->GetTestPaperAnswerCardWithUserId(
        m_userId, fieldText(m_proId), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            for (const auto& row : reply.items())
                self->m_array.push_back(DaTIKaModel::make(row));
            self->m_collectionView->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

int AnswerViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(m_array.size());
}

// Matches by position, not by id: entry i of the card is taken as question i of the list. Without
// a list nothing is marked.
bool AnswerViewController::isMarked(std::size_t index) const {
    // A card longer than the question list shows its extra entries unmarked.
    return m_textPaperArray && index < m_textPaperArray->size() && (*m_textPaperArray)[index]->isRemark();
}

std::shared_ptr<ui::CollectionViewCell>
AnswerViewController::cellForItemAtIndexPath(ui::CollectionView& collection, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<DatiCollectionViewCell>(
        collection.dequeueReusableCellWithReuseIdentifier(DatiCollectionViewCell::kReuseIdentifier, ip));
    // A row outside the card returns the cell unfilled, which keeps the index into m_array in
    // range.
    if (!cell || ip.row < 0 || ip.row >= static_cast<int>(m_array.size())) return cell;
    const auto index = static_cast<std::size_t>(ip.row);
    auto& button = *cell->daTiimg();
    button.setTitle(std::to_string(ip.row + 1));
    cell->setTapAction(this, weakAction(*this, &AnswerViewController::xuanTi));
    // The tag carries the row to xuanTi, which takes the 100 off again: row 4 is titled "5",
    // tagged 104 and leads back to index 4.
    button.setTag(100 + ip.row);
    const std::string done = std::to_string(m_array[index]->QuesIsDone());
    const bool marked = isMarked(index);
    if (done == "0") {
        button.setBackgroundImage(
            ui::Image::named(marked ? "yellow_border_marker_icon@3x.png" : "l_circle_border@3x.png"));
        button.setTitleColor(kAccent);
    } else if (done == "1") {
        button.setBackgroundImage(
            ui::Image::named(marked ? "answer_marker_icon@3x.png" : "s_circle_fill@3x.png"));
        button.setTitleColor(ui::Color::white());
    }
    return cell;
}

void AnswerViewController::xuanTi(ui::Control& sender) {
    const int k = sender.tag() - 100;
    core::log(std::to_string(sender.tag() + 1));
    returnToQuestion(k);
}

void AnswerViewController::goBack() {
    // The page text counts from one and the index from zero: "7" returns to index 6.
    returnToQuestion(core::leadingInteger(m_pageStr) - 1);
}

void AnswerViewController::returnToQuestion(std::int64_t index) {
    auto nav = navigationController();
    if (!nav) return;
    // Popping can drop the stack's reference to this screen; this one keeps it alive until the
    // loop is done.
    auto keep = shared_from_this();
    // A copy of the stack, since the pop inside the loop changes the navigation controller's own
    // list.
    const auto stack = nav->viewControllers();
    for (const auto& screen : stack) {
        auto pager = std::dynamic_pointer_cast<QuestionPager>(screen);
        if (!pager) continue;
        pager->setAnswerIndex(index);
        nav->popToViewController(pager, true);
    }
}

void AnswerViewController::gotiJiao() {
    // A paper handed in already has nothing left to confirm: its report opens.
    if (!m_handIn->sent) {
        for (const auto& entry : m_array) {
            // One open question is enough to ask; the hand-in then depends on the alert's answer.
            if (entry->QuesIsDone() == 0) {
                initAlertView();
                return;
            }
        }
    }
    getTiJiaoRequest();
}

void AnswerViewController::initAlertView() {
    m_alert = ui::AlertView::make("温馨提示", "你还有题目未做完，确定交卷吗？",
                                  sharedAs<ui::AlertViewDelegate>(), "继续做题", {"确定"});
    m_alert->show();
}

void AnswerViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is "确定"; the other button leaves the sheet as it was.
    if (index == 1) getTiJiaoRequest();
}

void AnswerViewController::getTiJiaoRequest() {
    auto report = std::make_shared<JieXiViewController>();
    report->setTittleName(m_titleName);
    report->setTestPPKID(m_proId);
    // The report is shown at once, but reads the paper only once the hand-in has been answered.
    const auto handIn = m_handIn;
    // A non-empty waiting list also means that the hand-in is still unanswered. So a report is
    // held if the paper is about to be sent or is on its way, and reads at once if it was sent and
    // the list is empty again. The report joins the list before the request starts, so the answer
    // is sure to find it.
    if (!handIn->sent || !handIn->waiting.empty()) {
        report->holdFirstRequest();
        handIn->waiting.push_back(report);
    }
    // A paper is handed in once; a hand-in that failed on its way may be sent again.
    if (!handIn->sent) {
        handIn->sent = true;
        // Captures the shared record, not the screen, so the answer still counts after the sheet
        // is closed. A failure clears sent before the reports are released, which lets a later tap
        // send again; the reports are released either way.
        auto answered = [handIn](bool reached) {
            if (!reached) handIn->sent = false;
            // The list is emptied before the reports run, so it already reads as answered. Reports
            // closed in the meantime no longer lock and are skipped.
            for (const auto& waiting : std::exchange(handIn->waiting, {}))
                if (auto held = waiting.lock()) held->releaseFirstRequest();
        };
        TKHTTPManager::sharedInstance()->GetTestPaperSubmitWithUserId(
            m_userId, fieldText(m_proId), m_time, false,
            [answered](const net::RequestOperation&, const core::Value& reply) {
                core::log("responseObject===" + reply.text());
                answered(true);
            },
            [answered](const net::RequestOperation&, const net::Error&) { answered(false); });
    }
    if (auto nav = navigationController()) nav->pushViewController(report, true);
}
