/*
 * Builds the address form, checks what was typed and sends it as a new address or as a change to a
 * stored one, as m_isAddressed says. The opener calls the setters before the view loads:
 * viewDidLoad takes the button's title from that flag, and viewWillAppear copies the stored texts
 * into the inputs. A tap on the button runs mangerAdress, which starts one of two requests; both
 * end in saved or in a failure handler, and either way m_saving is cleared. Separately, the
 * keyboard notification and the text field delegate calls share m_editing and m_kbHeight to move
 * the whole view up and back.
 */
#include "client/Order/Controllers/OrderInputAdressViewController.h"

#include "client/App/Basics/AboutHTMLString.h"
#include "client/App/Basics/InputValidators.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/WeakAction.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

// The form's own refusals have no title.
void refuse(const char* message) {
    // Gives back nothing, so a void caller can show the alert and leave in one statement, as
    // mangerAdress does.
    ui::AlertView::make("", message, nullptr, "确定")->show();
}

// Takes the common base class, so the single-line fields and the multi-line address input get the
// same look.
void styleInput(ui::TextInput& input) {
    input.setFont(ui::Font::system(14));
    input.setTextColor(ui::Color::rgb(0, 0, 0, 0.5));
    input.setBorderWidth(1);
    input.setBorderColor(ui::Color::rgb(235, 235, 235));
    input.setCornerRadius(5);
}

} // namespace

OrderInputAdressViewController::~OrderInputAdressViewController() {
    // Ends the registrations viewDidLoad made with this as the observer.
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void OrderInputAdressViewController::viewDidLoad() {
    BarScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    // Read once when the view loads; both save requests send this value as the user.
    m_userID = SignInKeys::accessToken();
    const double width = ui::Screen::width();
    m_manger = std::make_shared<ui::Button>(ui::Rect(width - 60, 20, 50, 44));
    m_manger->setFont(ui::Font::system(15));
    m_manger->setTitleColor(ui::Color::white());
    m_manger->setTitle(m_isAddressed ? "保存" : "添加");
    onTap(*m_manger, this, weakAction(*this, &OrderInputAdressViewController::mangerAdress));
    view()->addSubview(m_manger);
    buildRows();

    // The keyboard handler holds the form weakly, so the registration does not keep a closed form
    // alive; a notification that comes after the form is gone finds nothing to lock and does
    // nothing.
    const auto weak = weakSelf(*this);
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::Keyboard::kWillShow, [weak](const core::Notification& note) {
        if (auto self = weak.lock()) self->keyboardWillShow(note.userInfo);
    });
    // Watched as the form always did; the end of editing puts the form back.
    center.addObserver(this, ui::Keyboard::kWillHide, [](const core::Notification&) {});
}

void OrderInputAdressViewController::buildRows() {
    const double width = ui::Screen::width();
    // The columns follow the screen's width. At 320 points a row is 32 high, the caption runs from
    // 15 to 95 and the input from 100 to 300.
    const double rowHeight = width / 10;
    const double captionWidth = width / 4;
    const double inputX = width / 4 + 20;
    const double inputWidth = width * 5 / 8;
    // The running top edge of the next row, shared by reference with both lambdas below, so the
    // order of the calls is the order on the screen. At a height of 568 the first row starts at
    // 85.2 and, at a width of 320, the second at 85.2 + 32 + 25 = 142.2.
    double top = ui::Screen::height() * 144 / 960;
    const auto caption = [&](const char* text) {
        auto label = std::make_shared<ui::Label>(ui::Rect(15, top, captionWidth, rowHeight));
        label->setText(text);
        label->setFont(ui::Font::system(14));
        label->setTextColor(ui::Color::darkGray());
        view()->addSubview(label);
        return label;
    };
    // Makes a caption with its input, stores the caption in the member passed in, and moves top on
    // to the next row. The inputs made here have the form as their delegate, which is what lets
    // them lift it above the keyboard.
    const auto field = [&](std::shared_ptr<ui::Label>& label, const char* text) {
        label = caption(text);
        auto input = std::make_shared<ui::TextField>(ui::Rect(inputX, top, inputWidth, rowHeight));
        styleInput(*input);
        input->setDelegate(sharedAs<ui::TextFieldDelegate>());
        view()->addSubview(input);
        top += rowHeight + 25;
        return input;
    };
    m_inputName = field(m_name, "收货人姓名");
    m_inputTel = field(m_tel, "手机号码");
    // This row is built by hand because its input is a text view four rows high: top has to be
    // moved on here by that height, or the postcode would lie over it. It gets no delegate, so
    // editing it does not move the form.
    m_address = caption("详细地址");
    m_inputAddress = std::make_shared<ui::TextView>(ui::Rect(inputX, top, inputWidth, rowHeight * 4));
    styleInput(*m_inputAddress);
    view()->addSubview(m_inputAddress);
    top += rowHeight * 4 + 25;
    m_inputPostCode = field(m_postCode, "邮编");
    m_inputEmail = field(m_email, "邮箱");
}

void OrderInputAdressViewController::viewWillAppear(bool animated) {
    BarScreen::viewWillAppear(animated);
    // The texts are converted before they are shown, and a save reads the inputs, so an unchanged
    // field goes back to the server in its converted form.
    m_inputName->setText(AboutHTMLString::replaceStringWithStr(m_nametext));
    m_inputTel->setText(AboutHTMLString::replaceStringWithStr(m_teltext));
    m_inputAddress->setText(AboutHTMLString::replaceStringWithStr(m_addresstext));
    m_inputPostCode->setText(AboutHTMLString::replaceStringWithStr(m_codetext));
    m_inputEmail->setText(AboutHTMLString::replaceStringWithStr(m_emailtext));
}

// Saving.

void OrderInputAdressViewController::mangerAdress() {
    // One save however often the button is tapped while it is on its way: a new address is added once.
    if (m_saving) return;
    const std::string name = m_inputName->text();
    const std::string tel = m_inputTel->text();
    const std::string address = m_inputAddress->text();
    const std::string postCode = m_inputPostCode->text();
    const std::string mail = m_inputEmail->text();
    // In this order, the first refusal stops the save. Only the empty text is empty: a name of
    // blanks is a name.
    if (name.empty()) return refuse("请输入姓名");
    if (tel.empty()) return refuse("请输入手机号");
    // The emptiness test comes first so that a blank number gets its own message. When checkTel,
    // checkCode or checkMail says no, the save ends without a further alert from here.
    if (!checkTel(tel)) return;
    if (address.empty()) return refuse("请输入地址");
    if (postCode.empty()) return refuse("请输入邮编");
    if (!checkCode(postCode)) return;
    if (mail.empty()) return refuse("请输入邮箱");
    if (!checkMail(mail)) return;
    // Set after the last check, so a refused form can be tapped again at once, and before the
    // request starts, so that its answer is what clears it.
    m_saving = true;
    // A changed address goes back with the default flag it came with; a new one is sent with "0".
    if (m_isAddressed)
        editAddressWithName(name, tel, mail, address, postCode, m_addressDefault);
    else
        addAddressWithName(name, tel, mail, address, postCode, "0");
}

// The parameters are all strings and their order differs from the form's: mail comes before
// address and postCode. Two swapped arguments would still compile.
void OrderInputAdressViewController::addAddressWithName(const std::string& name, const std::string& tel,
                                                        const std::string& mail, const std::string& address,
                                                        const std::string& postCode,
                                                        const std::string& isdefault) {
    // The handlers hold the form strongly, so it lives until the request is answered, even if it
    // has left the screen by then.
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->AddStudentOrderAdressShowHud(
        true, m_userID.text(), name, tel, mail, address, postCode, isdefault,
        [self](const net::RequestOperation&, const core::Value& reply) { self->saved(reply); },
        [self](const net::RequestOperation&, const net::Error& error) {
            // Without this a failed request would leave the save button dead, as mangerAdress
            // returns while the flag is set. The form stays open with its texts.
            self->m_saving = false;
            core::log("AddShoppingAddress: " + error.description);
        });
}

void OrderInputAdressViewController::editAddressWithName(const std::string& name, const std::string& tel,
                                                         const std::string& mail, const std::string& address,
                                                         const std::string& postCode,
                                                         const std::string& isdefault) {
    // Works as addAddressWithName does, but also sends m_addressID to name the stored address
    // being changed.
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->EditStudentOrderAdressShowHud(
        true, m_userID.text(), m_addressID, name, tel, mail, address, postCode, isdefault,
        [self](const net::RequestOperation&, const core::Value& reply) { self->saved(reply); },
        [self](const net::RequestOperation&, const net::Error& error) {
            self->m_saving = false;
            core::log("EditShoppingAddress: " + error.description);
        });
}

// Both requests end here when the server answers. The flag is cleared before the result is looked
// at, so a rejected save can be repeated.
void OrderInputAdressViewController::saved(const core::Value& reply) {
    m_saving = false;
    if (reply["ResultState"].text() != "1") {
        // The form stays with what the student typed; the save can be tried again.
        core::log("添加失败: " + reply.toJson());
        return;
    }
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Keyboard.

void OrderInputAdressViewController::keyboardWillShow(const core::Value& userInfo) {
    // The height is kept after the editing ends, so a field tapped later is placed with it at
    // once. Before the first keyboard it is 0, and a field within the screen's height causes no
    // shift.
    m_kbHeight = userInfo[ui::Keyboard::kFrameEndKey]["height"].doubleValue();
    // The keyboard says its height only after the editing began: the input being edited is placed
    // again with it, or the first one tapped after the form opened would stay under the keyboard.
    if (auto field = m_editing.lock()) liftAbove(*field);
}

// The field's frame is measured inside the view, so a view already moved up does not change the
// result, and calling this twice is the same as once. On a 320 by 568 screen with a keyboard of
// 216, the visible part ends at 352: the postcode's bottom edge at 384.2 gives a shift of 33, the
// mail's at 441.2 gives 90, and the name's at 117.2 gives none.
void OrderInputAdressViewController::liftAbove(const ui::TextField& field) {
    // Reckoned on the screen the student sees, not on the form's view, which reaches under the hidden
    // tab bar; from the input's own bottom edge, as the inputs grow with the screen's width; rounded
    // up, so that no sliver of the input stays under the keyboard.
    const double shift = std::ceil(field.frame().maxY() - (ui::Screen::height() - m_kbHeight));
    const double top = shift >= 1 ? -shift : 0;
    auto screen = view();
    // Both the start of editing and the keyboard's notification lead here, often with the same
    // result; the second call then starts no new animation.
    if (screen->frame().y() == top) return;
    ui::animate(0.3, [screen, top] {
        auto frame = screen->frame();
        frame.origin.y = top;
        screen->setFrame(frame);
    });
}

void OrderInputAdressViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Remembered weakly for keyboardWillShow, which may learn the height only after this call.
    m_editing = std::static_pointer_cast<ui::TextField>(field.shared_from_this());
    liftAbove(field);
}

void OrderInputAdressViewController::textFieldDidEndEditing(ui::TextField& field) {
    // Cleared only while it still names this field, so another field that has already begun
    // editing stays remembered.
    if (m_editing.lock().get() == &field) m_editing.reset();
    auto frame = view()->frame();
    frame.origin.y = 0;
    view()->setFrame(frame);
}

bool OrderInputAdressViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up the focus ends the editing, and textFieldDidEndEditing then puts the form back in
    // its place.
    field.resignFirstResponder();
    return true;
}

void OrderInputAdressViewController::touchesBegan(const std::vector<ui::Point>&) {
    // All the inputs are asked, not just m_editing, because that one does not follow the
    // multi-line address input.
    for (const auto& input : {m_inputName, m_inputTel, m_inputPostCode, m_inputEmail})
        input->resignFirstResponder();
    m_inputAddress->resignFirstResponder();
}
