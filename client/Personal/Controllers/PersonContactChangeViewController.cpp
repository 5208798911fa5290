/*
 * Edits one contact detail, with m_changeType choosing the form, the checks and the request. Kinds
 * with code rows first ask for a verification code, and saveWithCode compares what is typed with
 * the code and the target kept from the reply; the other kinds go through changeTheInfo to
 * saveText. A one-second timer drives the wait on the code button through m_disTime, which
 * sendIdentifyCode starts and sendDisTime counts down. A successful save leaves the screen.
 */
#include "client/Personal/Controllers/PersonContactChangeViewController.h"

#include "client/App/Basics/InputValidators.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/TitleBar.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Controllers/PersonContactViewController.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

void tell(const std::string& message) {
    ui::AlertView::make("温馨提示", message, nullptr, "确定")->show();
}

// A plain range test also rejects the bytes of multi-byte characters, which std::isdigit must not
// be given as negative chars.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

PersonContactChangeViewController::~PersonContactChangeViewController() {
    if (m_timer) m_timer->invalidate();
}

bool PersonContactChangeViewController::isIdCode(const std::string& text) {
    // The length is tested first, so text.back() below never meets an empty string.
    if (text.size() != 15 && text.size() != 18) return false;
    // The loop stops before the last character, which may also be x or X: seventeen digits and an
    // X pass, while an X anywhere earlier fails.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (!isDigit(text[i])) return false;
    const char last = text.back();
    return isDigit(last) || last == 'x' || last == 'X';
}

// Does the same test as isIdCode but tells the student on failure, so callers need only return.
bool PersonContactChangeViewController::checkIdCode(const std::string& text) {
    if (isIdCode(text)) return true;
    tell("请输入正确的身份证");
    return false;
}

void PersonContactChangeViewController::viewDidLoad() {
    const double width = ui::Screen::width();
    view()->setBackgroundColor(ui::Color::rgb(240, 240, 245));
    TitleBar::build(*view(), "更换" + m_changeName,
                    weakStep(*this, &PersonContactChangeViewController::leftbutton));
    // Unscaled, like the other heights here, and scaled once where the button is made. It follows
    // the form's lower edge: 74 + 40 + 20 = 134 for one field, 74 + 100 + 20 = 194 for the address
    // and 74 + 120 + 30 = 224 for the three rows.
    double buttonY = 134;
    if (hasCodeRows()) {
        // The null entry marks the row whose caption is built from m_changeName; it is also the
        // only row that shows the send button.
        const char* captions[] = {"登陆密码", nullptr, "验证码"};
        for (int i = 0; i < 3; ++i) {
            auto cell = std::make_shared<PersonChangeContactTableViewCell>();
            cell->changeName()->setText(captions[i] ? captions[i] : "新" + m_changeName);
            cell->sendBtn()->setHidden(i != 1);
            m_rows[i] = cell;
        }
        // The sign-in password is typed as dots, never shown in clear.
        m_rows[0]->changeText()->setSecureTextEntry(true);
        m_rows[1]->changeText()->setKeyboardType(m_changeType == kPhone ? ui::KeyboardType::NumberPad
                                                                        : ui::KeyboardType::Default);
        m_rows[2]->changeText()->setKeyboardType(ui::KeyboardType::NumberPad);
        m_rows[1]->sendBtn()->setTitle("获取验证码");
        onTap(*m_rows[1]->sendBtn(), this,
              weakAction(*this, &PersonContactChangeViewController::sendIdentifyCode));
        m_changeTable = std::make_shared<ui::TableView>(
            ui::Rect(0, ui::scaleHeight(74), width, ui::scaleHeight(120)), ui::TableViewStyle::Plain);
        m_changeTable->setScrollEnabled(false);
        m_changeTable->setRowHeight(ui::scaleHeight(40));
        m_changeTable->setDataSource(sharedAs<ui::TableViewDataSource>());
        view()->addSubview(m_changeTable);
        buttonY = 224;
    } else if (m_changeType == kAddress) {
        auto strip =
            std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(74), width, ui::scaleHeight(100)));
        strip->setBackgroundColor(ui::Color::white());
        m_addressText =
            std::make_shared<ui::TextView>(ui::Rect(10, ui::scaleHeight(5), width - 20, ui::scaleHeight(90)));
        m_addressText->setFont(ui::Font::system(15));
        // The address starts from the present text so that it can be amended; the single field of
        // the other kinds starts empty.
        m_addressText->setText(m_addressName);
        strip->addSubview(m_addressText);
        view()->addSubview(strip);
        buttonY = 194;
    } else {
        auto strip = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(74), width, ui::scaleHeight(40)));
        strip->setBackgroundColor(ui::Color::white());
        auto caption = std::make_shared<ui::Label>(ui::Rect(10, ui::scaleHeight(5), 60, ui::scaleHeight(30)));
        caption->setText(m_changeName);
        caption->setFont(ui::Font::system(15));
        strip->addSubview(caption);
        m_nickText = std::make_shared<ui::TextField>(
            ui::Rect(85, ui::scaleHeight(5), width - 60, ui::scaleHeight(30)));
        m_nickText->setFont(ui::Font::system(14));
        if (m_changeType == kQQ || m_changeType == kMailCode)
            m_nickText->setKeyboardType(ui::KeyboardType::NumberPad);
        strip->addSubview(m_nickText);
        view()->addSubview(strip);
    }
    auto change =
        std::make_shared<ui::Button>(ui::Rect(15, ui::scaleHeight(buttonY), width - 30, ui::scaleHeight(35)));
    change->setTitle("更  改");
    change->setFont(ui::Font::boldSystem(15));
    change->setTitleColor(ui::Color::white());
    change->setBackgroundColor(ui::Color::rgb(60, 214, 221));
    change->setCornerRadius(2);
    onTap(*change, this, weakAction(*this, &PersonContactChangeViewController::changeTheInfo));
    view()->addSubview(change);
}

std::shared_ptr<ui::TableViewCell>
PersonContactChangeViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    // The three cells are built once and handed out by position rather than dequeued, because they
    // hold what the student has typed and are read again when saving.
    return m_rows.at(static_cast<std::size_t>(path.row % 3));
}

void PersonContactChangeViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    m_userID = scalarText(SignInKeys::accessToken());
    // A timer of this appearance; it must not keep the screen alive.
    const auto weak = weakSelf(*this);
    // An earlier timer is stopped first; two running together would take two seconds off the wait
    // with every second.
    if (m_timer) m_timer->invalidate();
    m_timer = core::Timer::scheduled(1, true, [weak](core::Timer&) {
        if (auto self = weak.lock()) self->sendDisTime();
    });
}

void PersonContactChangeViewController::viewWillDisappear(bool animated) {
    // m_disTime is left alone, so a wait under way goes on from its last value with the timer of
    // the next appearance.
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
    ScreenFrames::restoreTabBar(*this);
}

void PersonContactChangeViewController::leftbutton() {
    PersonalBar::leave(*this);
}

void PersonContactChangeViewController::sendIdentifyCode() {
    if (!hasCodeRows()) return;
    auto button = m_rows[1]->sendBtn();
    // Disabled before the target is checked, so a second tap cannot start another request; the
    // ways out below restore the button through the timer.
    button->setEnabled(false);
    button->setAlpha(0.4);
    m_disTime = kCountdown;
    // sendDisTime parks the timer when a wait is over, so it is woken here; the first tick then
    // comes at once and shows kCountdown - 1.
    if (m_timer) m_timer->setFireDate(core::RunLoop::main().now());
    const std::string target = m_rows[1]->changeText()->text();
    if (!(m_changeType == kPhone ? checkTel(target) : checkMail(target))) {
        // The next tick takes this to -1, which enables the button again under its first title
        // instead of "重新发送".
        m_disTime = 0;
        return;
    }
    requestCode(target);
}

void PersonContactChangeViewController::requestCode(const std::string& target) {
    // The strong capture keeps the screen alive until the reply. The target is copied too, since
    // the field can be edited while the request runs.
    auto self = sharedSelf(*this);
    auto answered = [self, target](const net::RequestOperation&, const core::Value& reply) {
        const bool phone = self->m_changeType == kPhone;
        if (reply["ResultState"].text() != "1") {
            tell(phone ? "该手机已被注册" : "该邮箱已被注册");
            self->m_disTime = 0;
            return;
        }
        const std::string code = scalarText(reply["ResultStr"]);
        if (phone) {
            self->m_checkPhoneCode = code;
            // The code is kept with the number or address it was sent to, so that saveWithCode can
            // refuse it for a different one.
            self->m_phoneCodeTarget = target;
        } else {
            self->m_checkMailCode = code;
            self->m_mailCodeTarget = target;
        }
    };
    // A failed request leaves the wait running, and the button comes back when it ends.
    auto failed = [](const net::RequestOperation&, const net::Error&) {};
    auto manager = PersonalHttpRequest::sharedInstance();
    if (m_changeType == kPhone)
        manager->SendPhoneMsgWithPhone(target, true, answered, failed);
    else
        manager->SendEmailMsgWithStudentID(m_userID, target, true, answered, failed);
}

void PersonContactChangeViewController::sendDisTime() {
    --m_disTime;
    // Without code rows there is no button to update, so the timer is only parked once the count
    // is used up.
    if (!hasCodeRows()) {
        if (m_disTime <= 0 && m_timer) m_timer->setFireDate(core::Timer::kDistantFuture);
        return;
    }
    auto button = m_rows[1]->sendBtn();
    // With m_disTime at 2, this tick shows "重新获取1s" and the next reaches 0, which ends the wait
    // with "重新发送". A count set to 0 elsewhere arrives here as -1.
    if (m_disTime > 0) {
        const std::string title = "重新获取" + std::to_string(m_disTime) + "s";
        button->setTitle(title);
        core::log(title);
        return;
    }
    if (m_disTime == 0) core::log("Over");
    // Parked far in the future rather than invalidated, so that sendIdentifyCode can start it
    // again.
    if (m_timer) m_timer->setFireDate(core::Timer::kDistantFuture);
    button->setTitle(m_disTime == 0 ? "重新发送" : "获取验证码");
    button->setEnabled(true);
    button->setAlpha(1);
}

void PersonContactChangeViewController::changeTheInfo() {
    if (hasCodeRows()) {
        saveWithCode();
        return;
    }
    // The text comes from whichever field viewDidLoad made for this kind; a field that was not
    // made counts as empty text.
    const std::string text = m_changeType == kAddress
                                 ? (m_addressText ? m_addressText->text() : std::string())
                                 : (m_nickText ? m_nickText->text() : std::string());
    // A case that returns has refused the text, and one that breaks lets it go on to saveText.
    // Kinds not listed save nothing.
    switch (m_changeType) {
    case kQQ: {
        if (text.empty()) return tell("请输入QQ");
        const std::size_t length = ui::utf16Length(text);
        // Both ends are allowed: four characters are refused, five and twelve pass, thirteen are
        // refused.
        if (length < 5 || length > 12) return tell("请输入正确的QQ号");
        break;
    }
    case kAddress:
        if (text.empty()) return tell("请输入地址");
        break;
    case kMailCode:
        if (!checkCode(text)) return;
        break;
    case kRealName:
        if (text.empty()) return tell("请输入姓名");
        break;
    case kPapersNumber:
        if (text.empty()) return tell("请输入证件号");
        // The identity number form is demanded only when m_isIdentify is set; other papers need
        // just some text.
        if (m_isIdentify && !checkIdCode(text)) return;
        break;
    default:
        return;
    }
    saveText(text);
}

void PersonContactChangeViewController::saveWithCode() {
    const bool phone = m_changeType == kPhone;
    const std::string password = m_rows[0]->changeText()->text();
    const std::string target = m_rows[1]->changeText()->text();
    const std::string typed = m_rows[2]->changeText()->text();
    const auto& code = phone ? m_checkPhoneCode : m_checkMailCode;
    const std::string& codeTarget = phone ? m_phoneCodeTarget : m_mailCodeTarget;
    // The null test must come first, as the code is dereferenced next. The last test matters when
    // the field is edited after the code came: a code sent to A does not save B.
    if (!code || typed != *code || target != codeTarget) return tell("请检查验证码是否正确");
    auto self = sharedSelf(*this);
    // The typed code is not part of the request; the password is, and an answer other than "1"
    // keeps the screen open with its entries for another try.
    auto answered = [self](const net::RequestOperation&, const core::Value& reply) {
        if (reply["ResultState"].text() == "1")
            self->backToContacts();
        else
            tell("请检查密码是否正确");
    };
    auto failed = [](const net::RequestOperation&, const net::Error&) {};
    auto manager = PersonalHttpRequest::sharedInstance();
    if (phone)
        manager->SetUserPhoneWithStudentID(m_userID, target, password, true, answered, failed);
    else
        manager->SetUserEmailWithStudentID(m_userID, target, password, true, answered, failed);
}

void PersonContactChangeViewController::saveText(const std::string& text) {
    auto self = sharedSelf(*this);
    auto failed = [](const net::RequestOperation&, const net::Error&) {};
    // Shared by the three kinds that return to the contact screen; the real name and the papers
    // number go back a single screen instead.
    auto back = [self](const net::RequestOperation&, const core::Value&) { self->backToContacts(); };
    auto manager = PersonalHttpRequest::sharedInstance();
    switch (m_changeType) {
    case kQQ:
        return manager->SetUserQQWithStudentID(m_userID, text, true, back, failed);
    case kAddress:
        return manager->SetUserAddressWithStudentID(m_userID, text, true, back, failed);
    case kMailCode:
        return manager->SetUserMailCodeWithStudentID(m_userID, text, true, back, failed);
    case kRealName:
        return manager->SetUserRealNameWithStudentID(
            m_userID, text, true,
            [self, text](const net::RequestOperation&, const core::Value&) {
                core::log(text);
                if (auto nav = self->navigationController()) nav->popViewController(true);
            },
            failed);
    case kPapersNumber:
        return manager->SetUserPapersNumberWithStudentID(
            m_userID, text, true,
            [self](const net::RequestOperation&, const core::Value&) { self->setIdentifyType(); }, failed);
    default:
        return;
    }
}

void PersonContactChangeViewController::setIdentifyType() {
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->SetUserPapersTypeWithStudentID(
        m_userID, m_idNum, false,
        [self](const net::RequestOperation&, const core::Value&) {
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

void PersonContactChangeViewController::backToContacts() {
    auto nav = navigationController();
    if (!nav) return;
    // Searches the stack from its bottom and goes back to the first contact screen, dropping
    // everything above it. With home, contacts, another screen and this one, both upper screens
    // go; with no contact screen in the stack, only this one does.
    for (const auto& screen : nav->viewControllers())
        if (std::dynamic_pointer_cast<PersonContactViewController>(screen)) {
            nav->popToViewController(screen, true);
            return;
        }
    nav->popViewController(true);
}
