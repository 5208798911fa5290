/*
 * Signs a student in, either with a password or through a QQ or Weibo identity. The password road
 * goes from getLoginRequest to handleLoginReply; when another student is on record there, a prompt
 * asks first, and its confirmation clears the download lists and repeats the login without the
 * comparison. The social road stores uid and type, then connect() asks the server, which leads to
 * a sign-in or to the binding screen. Both roads end in signInAndDismiss. m_connecting keeps the
 * social road to one question at a time.
 */
#include "client/App/PersonViewController.h"

#include "client/App/AccountForm.h"
#include "client/App/AppDelegate.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/BindingViewController.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/MissPswViewController.h"
#include "client/App/RegisterViewController.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Video/DWDownloadItems.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

#include <filesystem>

namespace {

// Compared with the error code of the QQ answer; the Weibo answer shows the general failure alert
// without looking at its code.
constexpr int kSocialErrorNotAuthorised = 103;

// A frame of the design: x and width scale with the screen width, y with its height, the height with
// the width unless it is fixed.
ui::Rect designRect(double x, double y, double w, double h, bool fixedHeight = false) {
    // With fixedHeight, h is taken as it stands: the 1 of a dividing line stays 1 on a wide
    // screen, while the 42 of the login button grows with the width.
    return {ui::scaleWidth(x), ui::scaleHeight(y), ui::scaleWidth(w), fixedHeight ? h : ui::scaleWidth(h)};
}

// Deletes a file from the documents folder if it is there. The error_code overload reports failure
// without throwing, so a file that is missing or cannot be removed does not stop the account
// switch.
void removeDocument(const char* name) {
    const auto path = core::Sandbox::documentPath(name);
    if (!path) return;
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
}

} // namespace

// Drops the calls still scheduled for this object, which would otherwise reach it after its end.
PersonViewController::~PersonViewController() {
    core::RunLoop::main().cancelPerforms(this);
}

// The bars are hidden before the controls are built. Either controller may be absent, hence the
// two tests.
void PersonViewController::viewDidLoad() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(true);
        tabs->tabBar()->setTranslucent(true);
    }
    initNav();
    initText();
    initBtn();
    initLine();
}

void PersonViewController::viewWillAppear(bool animated) {
    ScreenFrames::hideTabBar(*this);
}

void PersonViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void PersonViewController::initNav() {
    view()->setBackgroundColor(AccountForm::kBackground);
    m_bar = TitleBar::build(*view(), "登录", weakStep(*this, &PersonViewController::goBack));
}

void PersonViewController::initText() {
    const double width = ui::Screen::width();
    // The fields report to this object as their delegate, which is how textFieldShouldReturn gets
    // to close the keyboard.
    auto delegate = sharedAs<ui::TextFieldDelegate>();
    m_phone = AccountForm::textField({0, ui::scaleHeight(100), width, 47}, "手机号/用户名", delegate);
    m_phone->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_psw = AccountForm::textField({0, ui::scaleHeight(148), width, 47}, "密码", delegate);
    m_psw->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    // Hides the typed characters; text() is still what the login request reads.
    m_psw->setSecureTextEntry(true);
    view()->addSubview(m_phone);
    view()->addSubview(m_psw);
}

void PersonViewController::initBtn() {
    auto login = AccountForm::accentButton(designRect(10, 212, 300, 42), "登录", 17);
    onTap(*login, this, weakAction(*this, &PersonViewController::loginbuttonClick));
    view()->addSubview(login);

    // The font follows the width like the frames do: 12 at the design width, 15 on a screen 1.25
    // times as wide.
    const double small = 12 * ui::Screen::width() / ui::Screen::kDesignWidth;
    // Capturing by reference is fine here because the lambda runs within initBtn alone. The tap
    // handler receives weakAction's result and none of these locals.
    auto makeLink = [&](double x, const char* title, void (PersonViewController::*method)(ui::Control&)) {
        auto link = std::make_shared<ui::Button>(designRect(x, 260, 50, 44));
        link->setTitle(title);
        link->setTitleColor(AccountForm::kAccent);
        link->setFont(ui::Font::system(small));
        onTap(*link, this, weakAction(*this, method));
        view()->addSubview(link);
    };
    makeLink(12, "立即注册", &PersonViewController::registerBtnClick);
    makeLink(260, "忘记密码", &PersonViewController::missPswBtnClick);

    // Takes methods without a sender, unlike makeLink: these taps are not debounced and rely on
    // m_connecting instead.
    auto makePlatform = [&](double x, const char* title, ui::Color color, const char* image,
                            void (PersonViewController::*method)()) {
        auto button = std::make_shared<ui::Button>(designRect(x, 510, 130, 40, true));
        button->setBackgroundColor(color);
        // Half of the fixed height of 40, which gives fully round ends. A scaled height would
        // break that match.
        button->setCornerRadius(20);
        button->setTitle(title);
        button->setTitleColor(ui::Color::white());
        button->setFont(ui::Font::system(14));
        // Placed in the button's own coordinates and not scaled. The spaces at the start of the
        // titles move the words to the right of it.
        auto icon = std::make_shared<ui::ImageView>(ui::Rect(31, 9, 19, 19));
        icon->setImage(ui::Image::named(image));
        button->addSubview(icon);
        onTap(*button, this, weakAction(*this, method));
        view()->addSubview(button);
    };
    makePlatform(20, "       QQ登录", AccountForm::kAccent, "qq_login@2x.png",
                 &PersonViewController::qqBtnClick);
    makePlatform(170, "        微博登录", ui::Color::rgb(67, 151, 215), "xinlang_login@2x.png",
                 &PersonViewController::xinlBtnClick);
}

void PersonViewController::initLine() {
    const ui::Color grey = ui::Color::rgb(204, 204, 204);
    // In design units the lines cover 20 to 70 and 250 to 300, with the label from 90 to 230
    // between them. Their top at 483 is the middle of the label, which runs from 475 to 491.
    for (double x : {20.0, 250.0}) {
        auto line = std::make_shared<ui::View>(designRect(x, 483, 50, 1, true));
        line->setBackgroundColor(grey);
        view()->addSubview(line);
    }
    auto label = std::make_shared<ui::Label>(designRect(90, 475, 140, 16, true));
    label->setText("直接使用合作账号登录");
    label->setTextColor(ui::Color::rgb(194, 194, 194));
    label->setAdjustsFontSizeToFitWidth(true);
    view()->addSubview(label);
}

// Goes through debounce so that quick repeated taps do not start several logins.
void PersonViewController::loginbuttonClick(ui::Control& sender) {
    ui::debounce(this, "loginbuttonToView:", &sender,
                 weakStep(*this, &PersonViewController::loginbuttonToView));
}

void PersonViewController::loginbuttonToView() {
    getLoginRequest();
}

// The first attempt: hud is on, and the true given to handleLoginReply asks for the comparison
// with the student on record.
void PersonViewController::getLoginRequest() {
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->customerLoginWithSName(
        m_phone->text(), m_psw->text(), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->handleLoginReply(reply, true);
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

// The attempt after a confirmed switch. It reads the fields again, runs without the hud and skips
// the comparison, which would otherwise bring the same prompt back.
void PersonViewController::getLoginRequest2() {
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->customerLoginWithSName(
        m_phone->text(), m_psw->text(), false,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->handleLoginReply(reply, false);
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

// Goes through the rows of the reply. The ids "-3" and "-4" stand for a wrong password and an
// unknown account and lead to an alert; a row that yields no record is passed over. What remains
// is signed in unless the comparison holds it back.
void PersonViewController::handleLoginReply(const core::Value& reply, bool compareUuid) {
    auto delegate = sharedAs<ui::AlertViewDelegate>();
    for (const auto& row : reply.items()) {
        const std::string id = row["S_ID"].text();
        if (id == "-3") {
            ui::AlertView::make("友情提示", "请输入正确的密码", delegate, "确定")->show();
            continue;
        }
        if (id == "-4") {
            ui::AlertView::make("友情提示", "帐号不存在", delegate, "确定")->show();
            continue;
        }
        const auto record = SignInRecord::fromRow(row);
        if (!record) continue;
        if (compareUuid) {
            const auto uuid = SignInKeys::uuid();
            // No id on record means nobody to replace, so the login goes on. With "42" on record,
            // a reply for "42" passes too, while one for "57" brings the prompt and stores
            // nothing.
            if (!uuid.isMissing() && uuid.text() != record->studentId()) {
                showSwitchPrompt();
                continue;
            }
        }
        m_accessToken = core::Value(record->studentId());
        m_name = record->realName();
        m_headImg = record->head().isString() ? record->head().string() : std::string();
        // The road tells store() which kind of login this was; compareUuid is false just for the
        // login repeated after the prompt.
        signInAndDismiss(*record, compareUuid ? SignInRecord::Road::Password
                                              : SignInRecord::Road::PasswordAfterSwitch);
    }
}

// The common end of the password and social roads. The record is stored before the screen closes,
// so it is in place when the screen below shows again.
void PersonViewController::signInAndDismiss(const SignInRecord& record, SignInRecord::Road road) {
    record.store(road);
    dismissViewController(true);
}

// Names this object as delegate, so the answer arrives in alertViewClickedButtonAtIndex: index 0
// is cancel, index 1 confirms.
void PersonViewController::showSwitchPrompt() {
    ui::AlertView::make("温馨提示", kSwitchPromptMessage, sharedAs<ui::AlertViewDelegate>(), "取消", {"确定"})
        ->show();
}

void PersonViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Only the account-switch prompt has a second button.
    if (index != 1) return;
    // The list files go first, then the lists in memory and the videos, and the login is repeated
    // last, when nothing of the old student's downloads is listed any more.
    removeDocument(DWDownloadItems::kDownloadingFileName);
    removeDocument(DWDownloadItems::kFinishedFileName);
    if (auto app = AppDelegate::current()) {
        // The previous student's videos go with the lists that named them: nothing could reach them again.
        const auto downloading = app->downloadingItems();
        // The two local handles keep the lists alive after the app delegate lets go of them;
        // removeVideoFiles still needs them to find the files.
        const auto finished = app->downloadFinishItems();
        app->setDownloadFinishItems(nullptr);
        app->setDownloadingItems(nullptr);
        DWDownloadItems::removeVideoFiles({downloading.get(), finished.get()});
    }
    // Runs even without an app delegate, since the switch itself does not depend on the lists.
    getLoginRequest2();
}

void PersonViewController::registerBtnClick(ui::Control& sender) {
    ui::debounce(this, "registerBtnToView:", &sender,
                 weakStep(*this, &PersonViewController::registerBtnToView));
}

// Pushes onto the navigation stack, so going back from registration returns to this screen.
// Without a navigation controller nothing happens.
void PersonViewController::registerBtnToView() {
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<RegisterViewController>(), true);
}

void PersonViewController::missPswBtnClick(ui::Control& sender) {
    ui::debounce(this, "missPswBtnToView:", &sender,
                 weakStep(*this, &PersonViewController::missPswBtnToView));
}

void PersonViewController::missPswBtnToView() {
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<MissPswViewController>(), true);
}

void PersonViewController::qqBtnClick() {
    // While the server is being asked, a new identity must not replace m_uid and m_thirdType: the
    // reply handler in connect() reads them when the reply arrives.
    if (m_connecting) return;
    auto self = sharedSelf(*this);
    services::SocialClient::shared().getUserInfo(
        services::SocialPlatform::QZone,
        [self](bool result, const services::SocialUser& user, const services::SocialError& error) {
            if (result) {
                // An identity answered while another is being asked about is dropped: the binding
                // screen gets the identity the server was asked about.
                if (self->m_connecting) return;
                // Type and uid are set before connect(), which takes no arguments and reads both
                // from the members.
                self->m_thirdType = "QQ";
                self->m_uid = user.uid;
                self->connect();
                return;
            }
            if (error.code == kSocialErrorNotAuthorised)
                ui::AlertView::make("温馨提示", "没有授权", nullptr, "确定")->show();
            ui::AlertView::make("很遗憾", "登录失败!", self->sharedAs<ui::AlertViewDelegate>(), "OK")->show();
        });
}

void PersonViewController::xinlBtnClick() {
    // The same gate as for QQ: the two platforms share one uid, one type and one flag.
    if (m_connecting) return;
    auto self = sharedSelf(*this);
    services::SocialClient::shared().getUserInfo(
        services::SocialPlatform::SinaWeibo,
        [self](bool result, const services::SocialUser& user, const services::SocialError&) {
            if (result) {
                // Tested again because the answer comes later than the tap, and the other platform
                // may have begun a question in between.
                if (self->m_connecting) return;
                self->m_uid = user.uid;
                self->m_thirdType = "SINA";
                self->connect();
                return;
            }
            ui::AlertView::make("很遗憾", "登录失败!", self->sharedAs<ui::AlertViewDelegate>(), "OK")->show();
        });
}

void PersonViewController::connect() {
    // One question, and one binding screen, however often QQ or Weibo is tapped while the server is
    // asked.
    if (m_connecting) return;
    // Set before the request goes out and cleared by both callbacks. A path that left it set would
    // make later taps on QQ and Weibo do nothing.
    m_connecting = true;
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->OpenID(
        m_uid, m_thirdType, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_connecting = false;
            const std::string state = reply["ResultState"].text();
            // "0" opens the binding screen with the identity just asked about, and "1" brings a
            // record in ResultData to sign in with. Another state changes nothing on screen, but
            // the flag is already cleared, so the user can try again.
            if (state == "0") {
                auto binding = std::make_shared<BindingViewController>();
                binding->setUid(self->m_uid);
                binding->setThirdType(self->m_thirdType);
                LateReply::push(*self, binding);
                return;
            }
            if (state != "1") return;
            if (const auto record = SignInRecord::fromRow(reply["ResultData"]))
                self->signInAndDismiss(*record, SignInRecord::Road::Social);
        },
        [self](const net::RequestOperation&, const net::Error&) { self->m_connecting = false; });
}

// Dismisses rather than pops, the same way a successful login closes this screen.
void PersonViewController::goBack() {
    dismissViewController(true);
}

void PersonViewController::touchesBegan(const std::vector<ui::Point>&) {
    view()->endEditing();
}

// Gives up the focus of the field, which closes the keyboard; the return key does not start the
// login.
bool PersonViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
