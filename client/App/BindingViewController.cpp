/*
 * Runs a screen with two forms, switched by a segmented control, that bind the third-party
 * identity in m_uid and m_thirdType. The existing-account form is built once; it has its number
 * and password checked by one request and then sends the binding by a second. The new-account form
 * is rebuilt at each switch to it; it asks for an SMS code, compares the typed code and number
 * with the kept m_yzStr and m_pho, and then registers. Either road ends by storing the sign-in
 * record and dismissing the screen, so the identity must be set before a form is submitted.
 */
#include "client/App/BindingViewController.h"

#include "client/App/AccountForm.h"
#include "client/App/Basics/InputValidators.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/RegisterViewController.h"
#include "client/App/ScreenFrames.h"
#include "client/App/SignInRecord.h"
#include "client/App/WeakAction.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kSegmentColor = ui::Color::rgb(47, 175, 175);
// The forms start below the 64-point bar, a 30-point gap and the 36-point segmented control.
constexpr double kFormTop = 130;

// A button half the screen wide starting at a quarter of it is centred; the radius of 20, half the
// height, rounds its ends fully.
std::shared_ptr<ui::Button> bindButton(double y) {
    const double width = ui::Screen::width();
    auto button = std::make_shared<ui::Button>(ui::Rect(width / 4, y, width / 2, 40));
    button->setTitle("立即绑定");
    button->setTitleColor(ui::Color::white());
    button->setBackgroundColor(kSegmentColor);
    button->setCornerRadius(20);
    return button;
}

std::shared_ptr<ui::TextField> formField(double y, const char* placeholder,
                                         const std::shared_ptr<ui::TextFieldDelegate>& delegate) {
    auto field = AccountForm::textField({0, y, ui::Screen::width(), 40}, placeholder, delegate);
    return field;
}

} // namespace

// The observers and delayed calls are registered under this address, so they are withdrawn before
// the object is gone.
BindingViewController::~BindingViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    core::RunLoop::main().cancelPerforms(this);
}

// The leading :: reaches the shared free function; without it the method would call itself without
// end.
bool BindingViewController::checkTel(const std::string& text) {
    return ::checkTel(text);
}

void BindingViewController::viewDidLoad() {
    view()->setBackgroundColor(AccountForm::kBackground);
    initNav();
    createView();
    const auto weak = weakSelf(*this);
    auto& center = core::NotificationCenter::defaultCenter();
    // The observer holds the screen weakly. A strong pointer kept by the notification centre would
    // keep the screen alive, and the destructor that removes the observer would never run.
    center.addObserver(this, ui::Keyboard::kWillShow, [weak](const core::Notification& note) {
        if (auto self = weak.lock())
            static_cast<BindingViewController&>(*self).keyboardWillShow(note.userInfo);
    });
    center.addObserver(this, ui::Keyboard::kWillHide, [weak](const core::Notification&) {
        if (auto self = weak.lock()) static_cast<BindingViewController&>(*self).keyboardWillHide();
    });
}

void BindingViewController::viewWillAppear(bool animated) {
    ScreenFrames::hideTabBar(*this);
}

void BindingViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void BindingViewController::initNav() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    m_bar = TitleBar::build(*view(), "绑定账号", weakStep(*this, &BindingViewController::leftbutton));
}

void BindingViewController::createView() {
    const double width = ui::Screen::width();
    // A sixth of the width stays free on either side: on a screen 360 wide the control starts at
    // 60, is 240 wide, and each segment gets 120.
    const double inset = width / 6;
    m_segments = std::make_shared<ui::View>(ui::Rect(inset, TitleBar::kHeight + 30, width - 2 * inset, 36));
    m_segments->setBorderWidth(1);
    m_segments->setBorderColor(kSegmentColor);
    m_segments->setCornerRadius(18);
    m_segments->setClipsToBounds(true);
    const double half = m_segments->frame().width() / 2;
    m_leftSegment = std::make_shared<ui::Button>(ui::Rect(0, 0, half, 36));
    m_leftSegment->setTitle("直接绑定");
    onTap(*m_leftSegment, this, weakAction(*this, &BindingViewController::leftBindingButtonA));
    m_rightSegment = std::make_shared<ui::Button>(ui::Rect(half, 0, half, 36));
    m_rightSegment->setTitle("绑定新账号");
    onTap(*m_rightSegment, this, weakAction(*this, &BindingViewController::rightBindingButtonA));
    m_segments->addSubview(m_leftSegment);
    m_segments->addSubview(m_rightSegment);
    view()->addSubview(m_segments);
    // Both segments must exist by now, since paintSegments dereferences them.
    paintSegments();
    // The first form is built here and not by a tap: m_click starts off, and leftBindingButtonA
    // ignores a tap while it is off.
    legft();
}

// The form is already in the view when it is returned, so callers only fill it. Its children are
// placed from its own top: a field at y 30 stands at 160 on the screen.
std::shared_ptr<ui::View> BindingViewController::makeForm() {
    const double width = ui::Screen::width();
    const double height = ui::Screen::height();
    auto form = std::make_shared<ui::View>(ui::Rect(0, kFormTop, width, height - kFormTop));
    view()->addSubview(form);
    return form;
}

// Takes both segments' colours from m_click alone, so it has to run after every change of that
// flag. Off fills the left segment, on the right one.
void BindingViewController::paintSegments() {
    const auto paint = [](ui::Button& button, bool selected) {
        button.setBackgroundColor(selected ? kSegmentColor : ui::Color::white());
        button.setTitleColor(selected ? ui::Color::white() : kSegmentColor);
    };
    paint(*m_leftSegment, !m_click);
    paint(*m_rightSegment, m_click);
}

void BindingViewController::legft() {
    auto delegate = sharedAs<ui::TextFieldDelegate>();
    m_leftView = makeForm();
    m_bindPhone = formField(30, "手机号", delegate);
    m_bindPhone->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_bindPhone->setKeyboardType(ui::KeyboardType::NumberPad);
    m_psw = formField(85, "请输入密码", delegate);
    m_psw->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_psw->setSecureTextEntry(true);
    // The button is placed from the field above it: a field at 85 and 40 high ends at 125, so the
    // button starts at 165.
    auto bind = bindButton(m_psw->frame().maxY() + 40);
    onTap(*bind, this, weakAction(*this, &BindingViewController::bindingButton));
    m_leftView->addSubview(m_bindPhone);
    m_leftView->addSubview(m_psw);
    m_leftView->addSubview(bind);
}

// Builds the new-account form afresh, dropping the previous one with whatever was typed in it. The
// agreement flag, the countdown and the kept code and number live in the screen itself and so
// survive the rebuild.
void BindingViewController::right() {
    auto delegate = sharedAs<ui::TextFieldDelegate>();
    if (m_rigetView) m_rigetView->removeFromSuperview();
    m_rigetView = makeForm();
    m_name = formField(30, "姓名", delegate);
    m_name->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_newPhone = formField(85, "请输入11位手机号码", delegate);
    m_newPhone->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_newPhone->setKeyboardType(ui::KeyboardType::NumberPad);
    m_yanZheng = formField(140, "短信验证码", delegate);
    m_yanZheng->setKeyboardType(ui::KeyboardType::NumberPad);
    m_bdpsw = formField(195, "密码", delegate);
    m_bdpsw->setSecureTextEntry(true);
    for (const auto& field : {m_name, m_newPhone, m_yanZheng, m_bdpsw})
        m_rigetView->addSubview(field);

    m_yanzhengBtn = AccountForm::accentButton({ui::scaleWidth(200), 150, ui::scaleWidth(110), 23},
                                              SmsCountdown::kIdleTitle, 12);
    onTap(*m_yanzhengBtn, this, weakAction(*this, &BindingViewController::getCheckMsg));
    // A rebuilt form shows the countdown that is still running.
    if (m_countdown.isRunning()) {
        m_yanzhengBtn->setEnabled(false);
        m_yanzhengBtn->setBackgroundColor(ui::Color::lightGray());
        m_yanzhengBtn->setTitle(SmsCountdown::runningTitle(m_countdown.count()));
    }
    // The countdown has to be given the new button each time, because the one it knew belonged to
    // the form just removed.
    m_countdown.setButton(m_yanzhengBtn);
    m_rigetView->addSubview(m_yanzhengBtn);

    // The rows below follow from the password field: it ends at 235, the agreement row runs from
    // 265 to 285, and the bind button starts at 325.
    const double agreementY = m_bdpsw->frame().maxY() + 30;
    m_agreementBox = std::make_shared<ui::Button>(ui::Rect(30, agreementY, 20, 20));
    // The box shows the screen's agreement flag, which a rebuilt form keeps.
    m_agreementBox->setBackgroundImage(ui::Image::named(m_agreed ? "勾框.png" : "框.png"));
    onTap(*m_agreementBox, this, weakAction(*this, &BindingViewController::veltaro));
    auto agreement = std::make_shared<ui::Label>(ui::Rect(55, agreementY, 120, 20));
    agreement->setText("同意Veltaro的用户协议");
    agreement->setFont(ui::Font::boldSystem(13));
    m_rigetView->addSubview(m_agreementBox);
    m_rigetView->addSubview(agreement);

    auto bind = bindButton(agreement->frame().maxY() + 40);
    onTap(*bind, this, weakAction(*this, &BindingViewController::bindingButtonR));
    m_rigetView->addSubview(bind);
}

void BindingViewController::leftbutton() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void BindingViewController::leftBindingButtonA() {
    if (!m_click) return;
    m_click = false;
    paintSegments();
    // The new-account form is only hidden here; it stays in the view until right replaces it at
    // the next switch.
    if (m_rigetView) m_rigetView->setHidden(true);
    m_leftView->setHidden(false);
}

void BindingViewController::rightBindingButtonA() {
    // A tap on the segment already chosen must stop here, or right would rebuild the form and wipe
    // what the student has typed.
    if (m_click) return;
    m_click = true;
    paintSegments();
    // This must come before the two lines below, since at the first switch it is what creates
    // m_rigetView.
    right();
    m_leftView->setHidden(true);
    m_rigetView->setHidden(false);
}

// Only the first empty field is reported; the request goes out once both have text.
void BindingViewController::bindingButton() {
    if (m_bindPhone->text().empty()) {
        ui::AlertView::make("温馨提示", "手机号不能为空", nullptr, "确定")->show();
        return;
    }
    if (m_psw->text().empty()) {
        ui::AlertView::make("温馨提示", "密码不能为空", nullptr, "确定")->show();
        return;
    }
    verficationLogin();
}

// First of two steps for an existing account: asks the server whether number and password fit. The
// reply is a list of rows, where an S_ID of "-3" means a wrong password and "-4" an unknown
// account; either ends the walk with an alert. Nothing is stored here, as the record read from a
// row only serves as proof that it names a student.
void BindingViewController::verficationLogin() {
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->customerLoginWithSName(
        m_bindPhone->text(), m_psw->text(), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            for (const auto& row : reply.items()) {
                const std::string id = row["S_ID"].text();
                if (id == "-3") {
                    ui::AlertView::make("温馨提示", "请输入正确的密码", nullptr, "确定")->show();
                    return;
                }
                if (id == "-4") {
                    ui::AlertView::make("温馨提示", "账号不存在", nullptr, "确定")->show();
                    return;
                }
                // A row that names nobody accepts nothing.
                if (SignInRecord::fromRow(row)) self->successLogin();
            }
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

// Second step, reached only from an accepted row: sends the same two fields again together with
// the identity to be bound. Here the student is a single object under ResultData, not a list of
// rows.
void BindingViewController::successLogin() {
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->Phone(
        m_bindPhone->text(), m_psw->text(), m_uid, m_thirdType, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Only a reply that names the bound student signs him in.
            const auto record = SignInRecord::fromRow(reply["ResultData"]);
            if (!record) return;
            // Stored before the dismissal, so that the record is in place when the screens beneath
            // come back.
            record->store(SignInRecord::Road::Binding);
            self->dismissViewController(true);
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

void BindingViewController::untitledAlert(const char* message) {
    ui::AlertView::make("", message, sharedAs<ui::AlertViewDelegate>(), "确定")->show();
}

// Checks the form from top to bottom and stops at the first failure, so one tap gives at most one
// complaint. Only when all the checks pass does getRedister send the request.
void BindingViewController::bindingButtonR() {
    const std::string phone = m_newPhone->text();
    if (m_name->text().empty()) return untitledAlert("请输入姓名");
    if (phone.empty()) return untitledAlert("请输入手机号");
    // No alert is needed here, since checkTel has already shown the reason.
    if (!checkTel(phone)) return;
    if (m_yanZheng->text().empty()) return untitledAlert("请输入验证码");
    if (m_bdpsw->text().empty()) return untitledAlert("请输入密码");
    if (!m_agreed) {
        ui::AlertView::make("温馨提示", "请遵守Veltaro用户协议", nullptr, "确定")->show();
        return;
    }
    // The code counts only for the number it was asked for: if the student changes a digit of the
    // number after requesting the code, even the right code is refused. The tests for a missing
    // value come first because the comparisons dereference both optionals.
    if (!m_yzStr || !m_pho || m_yanZheng->text() != *m_yzStr || phone != *m_pho) {
        ui::AlertView::make("温馨提示", "手机号或者验证码错误", nullptr, "确定")->show();
        return;
    }
    getRedister();
}

void BindingViewController::getRedister() {
    // One account however often 立即绑定 is tapped while it is being made: a second request would
    // answer the success with "服务出错".
    if (m_registering) return;
    m_registering = true;
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->UserRealName(
        m_name->text(), m_newPhone->text(), m_bdpsw->text(), m_uid, m_thirdType, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Cleared before the reply is judged, so that each early return below leaves the
            // button usable for another try. The error callback clears it too; otherwise one
            // failed request would block registering for as long as the screen lives.
            self->m_registering = false;
            const std::string state = reply["ResultState"].text();
            if (state == "-1") {
                ui::AlertView::make("温馨提示", "服务出错", nullptr, "确定")->show();
                return;
            }
            // Of the states, "-1" has had its alert above; others than "1" end here without a
            // message and leave the form as it is.
            if (state != "1") return;
            const auto record = SignInRecord::fromRow(reply["ResultData"]);
            if (!record) return;
            record->store(SignInRecord::Road::Binding);
            self->dismissViewController(true);
        },
        [self](const net::RequestOperation&, const net::Error&) { self->m_registering = false; });
}

// Asks for an SMS code for the number now in the field. The code is taken in the error callback,
// where readCodeReply gets it from the operation; the success callback merely logs the reply.
void BindingViewController::getCheckMsg() {
    // Kept at the moment of asking, so that bindingButtonR can tell whether the number was edited
    // afterwards.
    m_pho = m_newPhone->text();
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->getMobileVerifyCodeWithMobile(
        m_pho, false, [](const net::RequestOperation&, const core::Value& reply) { core::log(reply.text()); },
        [self](const net::RequestOperation& operation, const net::Error& error) {
            // Without a code m_yzStr keeps its earlier value and the countdown is not started.
            if (auto code = RegisterViewController::readCodeReply(operation, error,
                                                                  self->sharedAs<ui::AlertViewDelegate>())) {
                self->m_yzStr = code;
                self->m_countdown.start();
            }
        });
}

// Flips the flag that bindingButtonR demands, and redraws the box to match it.
void BindingViewController::veltaro() {
    m_agreed = !m_agreed;
    m_agreementBox->setBackgroundImage(ui::Image::named(m_agreed ? "勾框.png" : "框.png"));
}

// Lifts the whole view when the keyboard would come too close to the field being edited. On a
// screen 568 high with a keyboard of 216, the field at 195 leaves 568 - 365 - 216 = -13, below the
// limit of about 23.7, so the view moves up by 142. The field at 140 leaves 42 and nothing moves.
void BindingViewController::keyboardWillShow(const core::Value& userInfo) {
    auto field = m_editing.lock();
    if (!field) return;
    const double screenHeight = ui::Screen::height();
    double keyboard = userInfo[ui::Keyboard::kHeightKey].doubleValue();
    // The end frame's height stands in when the first key gives no positive height.
    if (keyboard <= 0) keyboard = userInfo[ui::Keyboard::kFrameEndKey]["height"].doubleValue();
    const auto frame = field->frame();
    // The field's frame counts from the form's top, so that top is added, scaled with the screen:
    // 130 at a height of 568, 260 at 1136.
    const double room =
        screenHeight - (frame.y() + frame.height() + kFormTop * screenHeight / 568) - keyboard;
    if (room < screenHeight / 24) {
        auto shifted = view()->frame();
        // The shift is set and not added, so a second notification while the keyboard is up does
        // not lift the view further.
        shifted.origin.y = -screenHeight / 4;
        view()->setFrame(shifted);
    }
}

// Puts the view back at the top whether or not it was lifted, so no record of the shift is needed.
void BindingViewController::keyboardWillHide() {
    auto frame = view()->frame();
    frame.origin.y = 0;
    view()->setFrame(frame);
}

void BindingViewController::touchesBegan(const std::vector<ui::Point>&) {
    view()->endEditing();
}

void BindingViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Remembers the field that keyboardWillShow measures. The pointer is weak, so it does not keep
    // a field of a removed form alive.
    m_editing = std::static_pointer_cast<ui::TextField>(field.shared_from_this());
}

bool BindingViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
