/*
 * Shows a form of three password fields and sends the change once the entries pass the local
 * checks. The bar is built when the view loads, while the form is rebuilt at each appearance, so
 * typed text does not outlast leaving and coming back. Edits run textFieldDidChange, which opens
 * or closes the submit button; a tap runs setPassword, which checks and hands over to
 * submitPassword. The reply clears m_submitting and either shows an alert or, on success, also
 * marks the login as off and pops to the root.
 */
#include "client/Personal/Controllers/PersonPasswordChangeViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kSubmitOn = ui::Color::rgb(60, 214, 221);
const ui::Color kSubmitOff = ui::Color::rgb(237, 237, 237);
constexpr std::size_t kShortest = 6;
constexpr std::size_t kLongest = 20;

// The alert has no delegate, so its single button just closes it and nothing waits for the answer.
void tell(const char* message) {
    ui::AlertView::make("温馨提示", message, nullptr, "确定")->show();
}

} // namespace

void PersonPasswordChangeViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    TitleBar::build(*view(), "密码设置", weakStep(*this, &PersonPasswordChangeViewController::leftbutton));
}

void PersonPasswordChangeViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    // Read again at each appearance, so the request carries the id stored at that time and not one
    // from an earlier visit.
    m_userID = scalarText(SignInKeys::accessToken());
    buildForm();
}

void PersonPasswordChangeViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void PersonPasswordChangeViewController::leftbutton() {
    PersonalBar::leave(*this);
}

void PersonPasswordChangeViewController::buildForm() {
    // m_form is null at the first appearance. Later the old surface takes its fields and buttons
    // off the screen with it, and the members below are pointed at the new ones.
    if (m_form) m_form->removeFromSuperview();
    const double width = ui::Screen::width();
    // One surface holds the whole form, so that a new appearance replaces it instead of stacking.
    m_form = std::make_shared<ui::View>(ui::Rect(0, 0, width, ui::Screen::height()));
    auto panel = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(74), width, ui::scaleHeight(120)));
    panel->setBackgroundColor(ui::Color::white());
    // Each row names the member that receives its field, so one loop can both build the rows and
    // fill m_current, m_input and m_repeat.
    struct Row {
        const char* label;
        const char* placeholder;
        std::shared_ptr<ui::TextField>* field;
    };
    const Row rows[] = {{"当前密码", "", &m_current},
                        {"新密码", "密码由6-20位英文字母、数字或者符号组合", &m_input},
                        {"重复密码", "请再次输入密码", &m_repeat}};
    const double rowHeight = ui::scaleHeight(40);
    for (int i = 0; i < 3; ++i) {
        auto label = std::make_shared<ui::Label>(ui::Rect(10, i * rowHeight, 70, rowHeight));
        label->setText(rows[i].label);
        label->setFont(ui::Font::system(15));
        panel->addSubview(label);
        auto field = std::make_shared<ui::TextField>(ui::Rect(80, i * rowHeight, width - 90, rowHeight));
        field->setFont(ui::Font::system(13));
        field->setTextColor(ui::Color::rgb(53, 53, 53));
        field->setSecureTextEntry(true);
        field->setPlaceholder(rows[i].placeholder);
        field->setPlaceholderFont(ui::Font::boldSystem(11));
        field->addTarget(this, weakAction(*this, &PersonPasswordChangeViewController::textFieldDidChange),
                         ui::ControlEvent::EditingChanged);
        panel->addSubview(field);
        *rows[i].field = field;
        // Lines are drawn at the top of the second and third rows, at 40 and 80 before scaling;
        // the first row needs none.
        if (i > 0) {
            auto line = std::make_shared<ui::View>(ui::Rect(10, i * rowHeight, width - 10, 0.5));
            line->setBackgroundColor(ui::Color::rgb(222, 222, 222));
            panel->addSubview(line);
        }
    }
    m_form->addSubview(panel);

    auto show =
        std::make_shared<ui::Button>(ui::Rect(width - 100, ui::scaleHeight(204), 80, ui::scaleHeight(30)));
    show->setTitle("显示密码");
    show->setTitleColor(ui::Color::black());
    show->setFont(ui::Font::system(12));
    onTap(*show, this, weakAction(*this, &PersonPasswordChangeViewController::showTheSecuertPassword));
    m_form->addSubview(show);

    m_setButton =
        std::make_shared<ui::Button>(ui::Rect(15, ui::scaleHeight(244), width - 30, ui::scaleHeight(35)));
    m_setButton->setTitle("完  成");
    m_setButton->setFont(ui::Font::boldSystem(15));
    m_setButton->setCornerRadius(2);
    m_setButton->setClipsToBounds(true);
    onTap(*m_setButton, this, weakAction(*this, &PersonPasswordChangeViewController::setPassword));
    m_form->addSubview(m_setButton);
    // Gives the new button its closed state, as the fields start empty. It must come after the
    // loop and after m_setButton is made, because textFieldDidChange dereferences all four.
    textFieldDidChange();
    // The form lies under the bar's back button.
    view()->insertSubview(m_form, 0);
}

void PersonPasswordChangeViewController::textFieldDidChange() {
    const bool filled = !m_current->text().empty() && !m_input->text().empty() && !m_repeat->text().empty();
    m_setButton->setBackgroundColor(filled ? kSubmitOn : kSubmitOff);
    // A disabled button keeps taps with an empty field away from setPassword, which has no check
    // of its own for an empty current password.
    m_setButton->setEnabled(filled);
}

void PersonPasswordChangeViewController::showTheSecuertPassword() {
    // The new password's field decides for all three, so they always switch together. They start
    // hidden, so the first tap shows the text and the next hides it again.
    const bool secure = !m_input->isSecureTextEntry();
    for (const auto& field : {m_current, m_input, m_repeat})
        field->setSecureTextEntry(secure);
}

void PersonPasswordChangeViewController::setPassword() {
    // The checks run from length to repetition to difference, and the first that fails shows its
    // alert and ends the call, so one tap gives one message.
    const std::string& fresh = m_input->text();
    const std::size_t length = ui::utf16Length(fresh);
    // Length counts UTF-16 units, not bytes: a Chinese character of three UTF-8 bytes counts as 1.
    // Both limits are allowed, so 6 and 20 pass while 5 and 21 are refused.
    if (length < kShortest || length > kLongest) return tell("请输入正确的密码格式");
    if (fresh != m_repeat->text()) return tell("俩次输入密码不一致");
    // Compares with what was typed as the current password. Whether that entry is right is known
    // only from the reply.
    if (fresh == m_current->text()) return tell("新密码与原密码一致，请重新输入");
    submitPassword();
}

// Does no checking of the entries itself; callers come through setPassword, which has made sure
// that m_repeat equals m_input.
void PersonPasswordChangeViewController::submitPassword() {
    // One change however often the button is tapped while it is on its way: a second request, its
    // old password changed meanwhile, would answer the success with "密码修改失败".
    if (m_submitting) return;
    m_submitting = true;
    // The callbacks hold the controller strongly, so it still exists when the reply comes after
    // the screen has been left.
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->SetUserPasswordWithStudentID(
        m_userID, m_current->text(), m_repeat->text(), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Cleared first, before any return below, and in the error callback too. If one path
            // missed it, later taps on this screen would send nothing.
            self->m_submitting = false;
            core::log("responseObject===" + reply.text());
            const core::Value& state = reply["ResultState"];
            // A reply that says nothing of the outcome changed nothing the student can rely on.
            if (state.isMissing() || state.isNull()) {
                core::log("password change: the reply has no ResultState");
                return;
            }
            // Only "-1" is taken as a refusal, and the form then stays for another try. Any other
            // value that is present counts as accepted.
            if (state.text() == "-1") return tell("密码修改失败,请检查原密码是否正确");
            tell("密码修改成功,请重新登陆");
            // Set before the pop, so the login is already off when the root screen comes back.
            SignInKeys::setLogin(core::Value(SignInKeys::kLoginNo));
            if (auto nav = self->navigationController()) nav->popToRootViewController(false);
        },
        [self](const net::RequestOperation&, const net::Error&) { self->m_submitting = false; });
}
