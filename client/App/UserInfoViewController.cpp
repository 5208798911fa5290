/*
 * Builds the account tab's root screen from two inputs: the sign-in state stored behind SignInKeys
 * and the feature switches fetched from the server. Each appearance reads the state and then sends
 * the request; the reply fills m_allArray and rebuilds header and grid together, so neither exists
 * before the first reply. A sign-in stored later runs the same rebuild without a new request. Grid
 * taps share one action, which uses the button's tag as an index into both kFeatures and
 * m_allArray, so the table and the server's rows must keep the same order.
 */
#include "client/App/UserInfoViewController.h"

#include "client/App/AppConfig.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/PersonViewController.h"
#include "client/App/ScreenFrames.h"
#include "client/App/SignInRecord.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Controllers/PersonMainController.h"
#include "client/QuestionBank/Practice/TKHomePageViewController.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "client/Video/DWOfflineViewController.h"
#include "client/Video/MyClassViewController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace {

// One grid position. buttonName is compared with the server's ButtonName before a tap opens
// anything, and may differ from the label: position 2 shows "购物车" but expects "我的购物车". Null marks
// a feature that userFucntion answers with an alert before it reaches the comparison.
struct Feature {
    const char* image;
    const char* label;
    const char* buttonName;
};

// The index is the grid position, the button's tag and the index of the server row. Reordering
// entries also means changing the literal positions in userFucntion and the cases of
// featureScreen.
constexpr Feature kFeatures[UserInfoViewController::kFeatureCount] = {
    {"my_course.png", "我的课程", "我的课程"},   {"my_notes.png", "我的题库", "我的题库"},
    {"my_qusetion.png", "购物车", "我的购物车"}, {"my_group.png", "我的圈子", nullptr},
    {"my_favorites.png", "我的收藏", nullptr},   {"my_download.png", "我的缓存", "我的缓存"},
};

// The header image is 220 points high, 9 less on a screen 480 points high.
double headerHeight() {
    return ui::Screen::height() == 480 ? 211 : 220;
}

// The avatar's address as stored; the default avatar's when none is.
std::string avatarAddress() {
    // A stored value that is not a string counts as no address and goes on as an empty one.
    const auto address = SignInKeys::headImg();
    return AppConfig::avatarAddress(address.isString() ? address.string() : std::string());
}

} // namespace

// Both registrations are keyed by this object's address, so they are withdrawn before the address
// becomes invalid.
UserInfoViewController::~UserInfoViewController() {
    core::RunLoop::main().cancelPerforms(this);
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

const char* UserInfoViewController::featureImage(int position) {
    return position >= 0 && position < kFeatureCount ? kFeatures[position].image : "";
}
const char* UserInfoViewController::featureLabel(int position) {
    return position >= 0 && position < kFeatureCount ? kFeatures[position].label : "";
}
// Null is returned both for a position outside 0 to 5 and for positions 3 and 4, so a caller must
// test the result before making a string of it.
const char* UserInfoViewController::expectedButtonName(int position) {
    return position >= 0 && position < kFeatureCount ? kFeatures[position].buttonName : nullptr;
}

void UserInfoViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    // A sign-in whose sheet was closed before its reply is stored once this screen shows again: it
    // shows the student signed in then, not at its next appearance.
    const auto weak = weakSelf(*this);
    // The block holds the screen weakly: a strong reference kept by the center would stop the
    // destructor, which removes this observer, from running.
    core::NotificationCenter::defaultCenter().addObserver(this, SignInRecord::kStoredNotification,
                                                          [weak](const core::Notification&) {
                                                              if (auto self = weak.lock())
                                                                  self->signInStored();
                                                          });
}

void UserInfoViewController::signInStored() {
    // Under the sign-in sheet, or in the tab not chosen, the screen reads the state when it appears
    // again.
    if (!LateReply::isOnScreen(*this)) return;
    getLoginState();
    // Before the switches' first reply there is nothing to rebuild: that reply builds with the state
    // just read.
    if (m_buttonView) showBuilt();
}

// Runs at each appearance, so returning from a pushed screen brings the tab bar back and fetches
// the switches again. The state is read before the request goes out because the reply builds the
// header from m_isLogined.
void UserInfoViewController::viewWillAppear(bool animated) {
    if (auto tabs = tabBarController()) {
        ScreenFrames::restoreTabBar(*this);
        tabs->tabBar()->setHidden(false);
    }
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    getLoginState();
    getRequest();
}

// Two separate tests rather than an either-or: a stored value that is neither of the two constants
// leaves m_isLogined as it was, which is false on a new screen.
void UserInfoViewController::getLoginState() {
    const auto login = SignInKeys::login();
    if (login == core::Value(SignInKeys::kLoginNo)) m_isLogined = false;
    if (login == core::Value(SignInKeys::kLoginYes)) m_isLogined = true;
}

void UserInfoViewController::getRequest() {
    // The reply holds the screen strongly, as the request's block did.
    auto self = sharedSelf(*this);
    // A failure is just logged: the header and grid of an earlier reply stay in place, and
    // m_allArray keeps its rows.
    VTHTTPManager::sharedInstance()->GetButtonStatusshowHud(
        true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            // The rows replace the former ones and keep the order of the reply, since a row's
            // index is what ties it to a grid position.
            self->m_allArray.clear();
            for (const auto& row : reply.items()) {
                auto model = FenLeiModel::make(row);
                core::log(model->ButtonName());
                self->m_allArray.push_back(model);
            }
            self->showBuilt();
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

// The old views go first because the init methods overwrite the members that point to them;
// skipped, the old views would stay on screen beneath the new ones. The header comes before the
// grid, which takes its top from the header image's frame.
void UserInfoViewController::showBuilt() {
    removeFromLogin();
    if (m_isLogined)
        initLoginView();
    else
        initLoginNone();
    initBtnView();
}

// Takes down whichever header is showing without asking which one: the views of the other state
// are null and are skipped. The resets matter as well, for signInStored reads a null m_buttonView
// as "not built yet".
void UserInfoViewController::removeFromLogin() {
    const std::shared_ptr<ui::View> built[] = {m_buttonView, m_topImageView, m_headPortraitBtn,
                                               m_logInBtn,   m_nameLB,       m_setBtn};
    for (const auto& view : built)
        if (view) view->removeFromSuperview();
    m_buttonView.reset();
    m_topImageView.reset();
    m_headPortraitBtn.reset();
    m_logInBtn.reset();
    m_nameLB.reset();
    m_setBtn.reset();
}

void UserInfoViewController::initLoginNone() {
    const double width = ui::Screen::width();
    m_topImageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, headerHeight()));
    m_topImageView->setImage(ui::Image::named("my_bg.png"));
    view()->addSubview(m_topImageView);

    m_headPortraitBtn = std::make_shared<ui::Button>(ui::Rect(ui::scaleWidth(65), 100, 80, 80));
    m_headPortraitBtn->setBackgroundImage(ui::Image::named("avatar.png"));
    m_headPortraitBtn->setCornerRadius(47);
    m_headPortraitBtn->setAdjustsImageWhenHighlighted(false);
    view()->addSubview(m_headPortraitBtn);

    const double left = m_headPortraitBtn->frame().maxX() + 20;
    // The button starts 20 points right of the avatar and ends 73 points before the screen's right
    // edge. With the avatar at x 65 on a 320-point screen, left is 65 + 80 + 20 = 165 and the
    // width 320 - 73 - 165 = 82.
    m_logInBtn = std::make_shared<ui::Button>(ui::Rect(left, 145, width - 73 - left, 25));
    m_logInBtn->setTitle("点此登录");
    m_logInBtn->setFont(ui::Font::system(16));
    m_logInBtn->titleLabel().setTextAlignment(ui::TextAlignment::Center);
    const auto weak = weakSelf(*this);
    m_logInBtn->addTarget(
        this,
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->getUserInfo(sender);
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(m_logInBtn);
}

void UserInfoViewController::initLoginView() {
    const double width = ui::Screen::width();
    m_topImageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, headerHeight()));
    m_topImageView->setImage(ui::Image::named("my_bg.png"));
    view()->addSubview(m_topImageView);

    m_headPortraitBtn = std::make_shared<ui::Button>(ui::Rect(ui::scaleWidth(65), 100, 80, 80));
    // Half of the 80-point side makes the button a circle; clipping to the bounds makes the
    // picture follow it.
    m_headPortraitBtn->setCornerRadius(40);
    m_headPortraitBtn->setClipsToBounds(true);
    m_headPortraitBtn->setBackgroundImage(ui::Image::named("avatar.png"));
    // The student's picture replaces it when it has arrived; a load that yields no picture leaves the
    // button without one.
    const std::string address = avatarAddress();
    // The default avatar set above shows while the load runs. The address is captured by value
    // because the callback may run after this method has returned, and the cast in it relies on
    // the loader passing back the button it was given.
    ui::ImageLoader::fetchForView(*m_headPortraitBtn, address,
                                  [address](ui::View& button, std::string_view bytes) {
                                      static_cast<ui::Button&>(button).setBackgroundImage(
                                          ui::ImageLoader::imageFromData(address, bytes));
                                  });
    view()->addSubview(m_headPortraitBtn);

    m_setBtn = std::make_shared<ui::Button>(ui::Rect(width - 14 - 32, 34, 32, 32));
    m_setBtn->setBackgroundImage(ui::Image::named("set.png"));
    // In public-login mode the settings button is still created but stays hidden, so setBtn() is
    // not null there.
    m_setBtn->setHidden(SignInKeys::status() == core::Value(SignInKeys::kStatusPublicLogin));
    const auto weak = weakSelf(*this);
    m_setBtn->addTarget(
        this,
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->setButton(sender);
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(m_setBtn);

    const double left = m_headPortraitBtn->frame().maxX() + 20;
    m_nameLB =
        std::make_shared<ui::Label>(ui::Rect(left, m_topImageView->frame().y() + 168, width - left, 18));
    m_nameLB->setFont(ui::Font::system(17));
    m_nameLB->setTextColor(ui::Color::white());
    const auto name = SignInKeys::name();
    // A stored name that is not a string gives an empty label.
    m_nameLB->setText(name.isString() ? name.string() : std::string());
    view()->addSubview(m_nameLB);
}

// Lays the six features out in two rows of three below the header and applies the switches in
// m_allArray. It must follow the header's construction; without a header image it falls back to
// the same height by calculation.
void UserInfoViewController::initBtnView() {
    const double width = ui::Screen::width();
    const double height = ui::Screen::height();
    const double top = m_topImageView ? m_topImageView->frame().maxY() : headerHeight();
    // The grid fills the space between the header and the bottom 49 points: on a 568-point screen
    // with a 220-point header it is 568 - 49 - 220 = 299 high.
    m_buttonView = std::make_shared<ui::View>(ui::Rect(0, top, width, height - 49 - top));
    m_buttonView->setBackgroundColor(ui::Color::white());
    view()->addSubview(m_buttonView);

    // Row offsets below the header in the 568-point design; other heights scale them.
    const double rowScale = height / ui::Screen::kDesignHeight;
    // At height 568 the scale is 1 and the rows start at 40 and 164; at 480 it is about 0.845,
    // which moves them to about 33.8 and 138.6. Offsets scale with the height, while the buttons
    // stay 65 points square.
    const double buttonRows[2] = {40 * rowScale, 164 * rowScale};
    const double labelRows[2] = {122.5 * rowScale, 244.5 * rowScale};
    const auto weak = weakSelf(*this);
    for (int position = 0; position < kFeatureCount; ++position) {
        const int column = position % 3;
        const int row = position / 3;
        // Columns start at 20, 127 and 234 before scaling by width. Position 4, for example, is
        // column 1 of row 1 and starts at 127.
        const double x = ui::scaleWidth(20 + 107 * column);
        auto button = std::make_shared<ui::Button>(ui::Rect(x, buttonRows[row], 65, 65));
        button->setBackgroundImage(ui::Image::named(kFeatures[position].image));
        button->setTag(position);
        button->addTarget(
            this,
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->userFucntion(sender);
            },
            ui::ControlEvent::TouchUpInside);
        auto label = std::make_shared<ui::Label>(ui::Rect(x, labelRows[row], 60, 16));
        label->setText(kFeatures[position].label);
        label->setFont(ui::Font::system(15));
        label->setTextAlignment(ui::TextAlignment::Center);
        // A position the reply has no row for shows its icon; a tap on it does nothing.
        const bool hidden =
            position < static_cast<int>(m_allArray.size()) && m_allArray[position]->ButtonStatus() == "0";
        // Just the exact status "0" hides a feature. The button and its label hide together, and
        // the others keep their places, so a gap remains.
        button->setHidden(hidden);
        label->setHidden(hidden);
        m_buttonView->addSubview(button);
        m_buttonView->addSubview(label);
    }
}

// The checks run in a fixed order: sign-in first, then the two features that never open, then the
// server's row. Signed out, a tap on any visible button leads to the sign-in sheet, whatever the
// switches say.
void UserInfoViewController::userFucntion(ui::Control& sender) {
    const int position = sender.tag();
    if (!m_isLogined) {
        presentSignIn();
        return;
    }
    if (position == 3 || position == 4) {
        showNotDeveloped();
        return;
    }
    // The reply may hold fewer than six rows, so the position is checked against both the table
    // and the rows before either is indexed.
    if (position < 0 || position >= kFeatureCount || position >= static_cast<int>(m_allArray.size())) return;
    const auto& entry = *m_allArray[position];
    // A row whose name does not match its position is ignored, so a reply in another order cannot
    // open the wrong screen. buttonName is not null here, because positions 3 and 4 have already
    // returned.
    if (entry.ButtonName() != kFeatures[position].buttonName) return;
    if (entry.ButtonStatus() == "1") {
        auto screen = featureScreen(position);
        if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
        return;
    }
    // Reached with a matching name and a status other than "1". Positions 0 and 5 then explain
    // themselves with the alert; positions 1 and 2 stay silent.
    if (position == 0 || position == 5) showNotDeveloped();
}

// Creates a new screen at each call. Positions without a screen give null, which the caller tests
// before pushing.
std::shared_ptr<ui::ViewController> UserInfoViewController::featureScreen(int position) {
    switch (position) {
    case 0: {
        const auto token = SignInKeys::accessToken();
        // The id given to the course screen is the text of the stored access token, read again at
        // each opening so that it follows the present sign-in; a missing token gives an empty id.
        m_userId = token.isMissing() ? std::string() : token.text();
        auto screen = std::make_shared<MyClassViewController>();
        screen->setUserId(m_userId);
        return screen;
    }
    case 1:
        return std::make_shared<TKHomePageViewController>();
    case 2:
        return std::make_shared<ShoppingController>();
    case 5:
        return std::make_shared<DWOfflineViewController>();
    default:
        return nullptr;
    }
}

// Debounced so that quick repeated taps do not present several sign-in sheets. The call runs
// later, hence the weak reference, and its name keeps it apart from the settings button's pending
// call.
void UserInfoViewController::getUserInfo(ui::Control& sender) {
    const auto weak = weakSelf(*this);
    ui::debounce(this, "getUserInfoView:", &sender, [weak] {
        if (auto self = weak.lock()) self->getUserInfoView();
    });
}

void UserInfoViewController::getUserInfoView() {
    presentSignIn();
}

// The same debounce under its own name, here against pushing the settings screen twice.
void UserInfoViewController::setButton(ui::Control& sender) {
    const auto weak = weakSelf(*this);
    ui::debounce(this, "setButtonClick:", &sender, [weak] {
        if (auto self = weak.lock()) self->setButtonClick();
    });
}

void UserInfoViewController::setButtonClick() {
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<PersonMainController>(), true);
}

// The sign-in screen is presented as the root of its own navigation stack, so what it pushes stays
// inside the sheet and off this tab's stack.
void UserInfoViewController::presentSignIn() {
    auto stack = ui::NavigationController::make(std::make_shared<PersonViewController>());
    presentViewController(stack, true);
}

void UserInfoViewController::showNotDeveloped() {
    ui::AlertView::make("温馨提示", "亲爱的，此功能尚未开发", nullptr, "确定")->show();
}
