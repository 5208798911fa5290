/*
 * Asks for the signed-in student's profile on each appearance, copies the reply into members, and
 * then rebuilds the header, the sign-out button and the table from them. The row counts are fixed;
 * the cell texts are read from the members whenever the table asks for a cell. A tap pushes
 * another screen, and the nickname and introduction editor is seeded from the same members. Coming
 * back makes this screen appear again and so repeats the request, which is how a changed value
 * gets into the rows. Signing out needs a confirmation, clears the stored session and then leaves.
 */
#include "client/Personal/Controllers/PersonMainController.h"

#include "client/App/AppConfig.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/FoundViewController.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Controllers/ModifyPicViewController.h"
#include "client/Personal/Controllers/PersonContactViewController.h"
#include "client/Personal/Controllers/PersonIDInfoViewController.h"
#include "client/Personal/Controllers/PersonLoveViewController.h"
#include "client/Personal/Controllers/PersonMainDetailsViewController.h"
#include "client/Personal/Controllers/PersonPasswordChangeViewController.h"
#include "client/Personal/Model/AvatarPicture.h"
#include "client/Personal/View/PersonalBar.h"
#include "client/Personal/View/PersonFirtViewCell.h"
#include "client/Personal/View/PersonSecondViewCell.h"
#include "client/Personal/View/PersonThirdViewCell.h"
#include "platform/core/Log.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace {

// The order must match m_fristArray, where fillProfile puts the nickname first and the
// introduction second, and the row test in didSelectRowAtIndexPath.
const char* const kFirstTitles[] = {"昵称", "个人介绍"};
// The position is the row number in the last section; didSelectRowAtIndexPath picks the screen by
// the same number, so a new order here needs the same change there.
const char* const kThirdTitles[] = {"身份信息", "联系方式", "密码设置"};
const ui::Color kBadgeText = ui::Color::rgb(40, 180, 185);
// The pointer is null until the first reply has built the view, hence the test. Without the
// removal, each further reply would lay another copy over the last.
void removeBuilt(std::shared_ptr<ui::View> view) {
    if (view) view->removeFromSuperview();
}

} // namespace

// Runs once, so only what does not depend on the profile is built here; the rest waits for a reply
// in connect.
void PersonMainController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    m_bar = TitleBar::build(*view(), "设置", weakStep(*this, &PersonMainController::leftbutton));
}

void PersonMainController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    PersonalBar::hideTabBar(*this);
    // Must come before connect, which sends m_userID. Reading it on each appearance picks up a
    // change of student while the screen was out of sight.
    m_userID = scalarText(SignInKeys::accessToken());
    connect();
}

void PersonMainController::viewWillDisappear(bool animated) {
    if (auto tabs = tabBarController()) tabs->view()->setFrame(ui::Screen::bounds());
}

void PersonMainController::leftbutton() {
    PersonalBar::leave(*this);
}

// A failed request does nothing: the content of the last good reply stays, or just the title bar
// if there has been none.
void PersonMainController::connect() {
    // The reply holds the screen strongly, as the request's block did.
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->GetUserMainInfoWithStudentID(
        m_userID, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            // A reply without its profile record is taken as a failed request: nothing stored or
            // shown changes, so the mine tab keeps the student's name and avatar.
            if (!reply["ResultData"].isObject()) {
                core::log("GetUserMainInfo: no profile in the reply");
                return;
            }
            // The order matters. The three builders read the members filled here, and
            // createTableView takes the header view that createHead has just made; run earlier, it
            // would get the header of the previous reply.
            self->fillProfile(reply);
            self->createHead();
            self->createBackLogin();
            self->createTableView();
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

// Expects "ResultData" to be an object, which connect has checked. Each member is overwritten, so
// nothing of an earlier profile is left.
void PersonMainController::fillProfile(const core::Value& reply) {
    const core::Value& data = reply["ResultData"];
    // Cleared because this runs for each reply: otherwise the list would grow to four entries
    // after the second one, and rows 0 and 1 would go on showing the first reply's texts.
    m_fristArray.clear();
    m_proCount = scalarText(data["ProCount"]);
    m_age = scalarText(data["S_Age"]);
    m_head = scalarText(data["S_Head"]);
    // Anything but an array becomes an empty one, so the size taken in cellForRowAtIndexPath is 0
    // and no chip is filled.
    m_secondArray = data["ProList"].isArray() ? data["ProList"] : core::Value(core::Value::Array{});
    m_intro = scalarText(data["S_Intro"]);
    m_realName = scalarText(data["S_RealName"]);
    m_nickName = scalarText(data["S_NickName"]);
    m_sex = scalarText(data["S_Sex"]);
    // The name and avatar also go to the sign-in store, from which other screens can read them
    // without a request of their own.
    SignInKeys::setName(core::Value(m_realName));
    SignInKeys::setHeadImg(core::Value(m_head));
    m_fristArray.push_back(m_nickName);
    m_fristArray.push_back(m_intro);
}

// On a 568-point screen with a view as high, this gives 200 - 64 = 136. With both at 480 it is
// about 169.0 - 54.1 = 114.9, and less 9 about 105.9.
double PersonMainController::headerHeight(double viewHeight) {
    const double height = viewHeight * 200 / 568 - ui::Screen::height() * 64 / 568;
    return ui::Screen::height() == 480 ? height - 9 : height;
}

std::string PersonMainController::sexSign(const std::string& sex) {
    if (sex == "1") return "♂";
    if (sex == "0") return "♀";
    return "";
}

// Compares text and parses nothing, so an empty, larger or non-numeric count asks for the full row
// of chips. The caller then limits the result by the entries it really has: "7" with two entries
// shows two.
int PersonMainController::chipsFor(const std::string& proCount) {
    if (proCount == "0") return 0;
    if (proCount == "1") return 1;
    if (proCount == "2") return 2;
    if (proCount == "3") return 3;
    return PersonSecondViewCell::kChipCount;
}

ui::ImagePtr PersonMainController::circleImage(const ui::ImagePtr& image, double inset) {
    return AvatarPicture::circleImage(image, inset);
}

// Builds the header but does not add it to the screen; createTableView installs it as the table's
// header view. It needs m_head, m_sex and m_age from fillProfile.
void PersonMainController::createHead() {
    removeBuilt(m_topImageView);
    const double width = view()->bounds().width();
    m_topImageView =
        std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, headerHeight(view()->bounds().height())));
    m_topImageView->setImage(ui::Image::named("background@2x.png"));
    // The avatar button is a subview of this image view, so touches have to be let through for a
    // tap to reach it.
    m_topImageView->setUserInteractionEnabled(true);

    // Sizes are drawn for a width of 320: there the side is 90 and the left edge 115, and 115 + 90
    // + 115 = 320 centres the button. At 375 the side is about 105.5, still centred.
    const double side = 90 * width / 320;
    m_headPortraitBtn =
        std::make_shared<ui::Button>(ui::Rect(115 * width / 320, width * 20 / 568, side, side));
    m_headPortraitBtn->setCornerRadius(45);
    m_headPortraitBtn->setAdjustsImageWhenHighlighted(false);
    // The picture, cut round, comes when it has arrived; until then, and when it cannot be had, the
    // button shows none. A student without a picture of his own has the default avatar.
    const std::string address = AppConfig::avatarAddress(m_head);
    // The address is captured by copy because the bytes may come after this method has returned.
    // The callback gets its view as a plain ui::View; the cast to ui::Button holds because the
    // fetch was started for one.
    ui::ImageLoader::fetchForView(*m_headPortraitBtn, address,
                                  [address](ui::View& button, std::string_view bytes) {
                                      if (bytes.empty()) core::log("avatar: cannot fetch " + address);
                                      static_cast<ui::Button&>(button).setBackgroundImage(
                                          circleImage(AvatarPicture::fromData(bytes), 1));
                                  });
    onTap(*m_headPortraitBtn, this, weakAction(*this, &PersonMainController::changeIMG));
    m_topImageView->addSubview(m_headPortraitBtn);

    const double badgeWidth = ui::scaleHeight(38);
    const double badgeHeight = ui::scaleHeight(20);
    // The badge ends 20 points from the right edge and 10 above the header's bottom. At scale 1,
    // with a width of 320 and a header of 136, it starts at x = 320 - 20 - 38 = 262 and y = 136 -
    // 10 - 20 = 106.
    auto badge = std::make_shared<ui::View>(ui::Rect(width - 20 - badgeWidth,
                                                     m_topImageView->frame().height() - 10 - badgeHeight,
                                                     badgeWidth, badgeHeight));
    badge->setBackgroundColor(ui::Color::white());
    badge->setCornerRadius(5);
    badge->setClipsToBounds(true);
    const double label = ui::scaleHeight(16);
    // At scale 1 the sign covers 2 to 18 of the badge's 38 points, which leaves 20 for the age.
    // The age label is placed from this frame, so the sign must be built first.
    m_sexLabel = std::make_shared<ui::Label>(ui::Rect(2, 2, label, label));
    m_sexLabel->setFont(ui::Font::boldSystem(13));
    m_sexLabel->setTextAlignment(ui::TextAlignment::Center);
    m_sexLabel->setTextColor(kBadgeText);
    m_sexLabel->setText(sexSign(m_sex));
    badge->addSubview(m_sexLabel);
    // The age takes the rest of the badge, so that two digits fit.
    m_ageLabel = std::make_shared<ui::Label>(
        ui::Rect(m_sexLabel->frame().maxX(), 2, badgeWidth - m_sexLabel->frame().maxX(), label));
    m_ageLabel->setFont(ui::Font::boldSystem(14));
    m_ageLabel->setTextColor(kBadgeText);
    m_ageLabel->setText(m_age);
    badge->addSubview(m_ageLabel);
    m_topImageView->addSubview(badge);
}

// The button is pinned to the bottom of the view, outside the table, and so does not scroll with
// the rows.
void PersonMainController::createBackLogin() {
    removeBuilt(m_backLogin);
    const double height = ui::scaleHeight(40);
    m_backLogin = std::make_shared<ui::Button>(
        ui::Rect(0, view()->bounds().height() - height, ui::Screen::width(), height));
    m_backLogin->setBackgroundColor(ui::Color::red());
    m_backLogin->setTitle("退出登录");
    m_backLogin->setTitleColor(ui::Color::white());
    // The tap only opens the question in backAction; nothing is cleared until the alert's answer
    // arrives.
    onTap(*m_backLogin, this, weakAction(*this, &PersonMainController::backAction));
    view()->addSubview(m_backLogin);
}

// The frame leaves room for the title bar and the sign-out button. On a 568-point screen at scale
// 1 the table runs from 64 to 64 + (568 - 104) = 528, where the 40-point button begins.
void PersonMainController::createTableView() {
    removeBuilt(m_tableView);
    m_tableView = std::make_shared<ui::TableView>(
        ui::Rect(0, ui::scaleHeight(64), ui::Screen::width(), ui::Screen::height() - ui::scaleHeight(104)),
        ui::TableViewStyle::Grouped);
    // Each identifier is tied to one cell class before the table can ask for rows. The static
    // casts in cellForRowAtIndexPath rely on exactly these pairs.
    m_tableView->registerCellClass<PersonFirtViewCell>(PersonFirtViewCell::kReuseIdentifier);
    m_tableView->registerCellClass<PersonSecondViewCell>(PersonSecondViewCell::kReuseIdentifier);
    m_tableView->registerCellClass<PersonThirdViewCell>(PersonThirdViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    // Takes the view from the latest createHead call, so the header scrolls together with the
    // rows.
    m_tableView->setTableHeaderView(m_topImageView);
    view()->addSubview(m_tableView);
}

int PersonMainController::numberOfRowsInSection(ui::TableView&, int section) {
    switch (section) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 3;
    }
}

double PersonMainController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    return ui::scaleHeight(path.section == 1 ? 70 : 35);
}

// A dequeued cell may have served another row, so each branch sets all the texts it is responsible
// for and leaves none to chance.
std::shared_ptr<ui::TableViewCell> PersonMainController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    if (path.section == 0) {
        auto cell = std::static_pointer_cast<PersonFirtViewCell>(
            table.dequeueReusableCellWithIdentifier(PersonFirtViewCell::kReuseIdentifier, path));
        // The remainder keeps the index inside the two titles; the content below has its own bound
        // and falls back to an empty text.
        cell->setName()->setText(kFirstTitles[path.row % 2]);
        cell->content()->setText(static_cast<std::size_t>(path.row) < m_fristArray.size()
                                     ? m_fristArray[path.row]
                                     : std::string());
        return cell;
    }
    if (path.section == 1) {
        auto cell = std::static_pointer_cast<PersonSecondViewCell>(
            table.dequeueReusableCellWithIdentifier(PersonSecondViewCell::kReuseIdentifier, path));
        cell->setName()->setText("兴趣领域");
        cell->numLabel()->setText(m_proCount);
        // A chip shows only when the count calls for it and the list has its entry.
        const int shown = std::min<int>(chipsFor(m_proCount), static_cast<int>(m_secondArray.size()));
        // Walks the hidden chips too, so that a reused cell does not keep an interest from an
        // earlier, longer list.
        for (int i = 0; i < PersonSecondViewCell::kChipCount; ++i) {
            const auto& chip = cell->customView(i);
            chip->setHidden(i >= shown);
            chip->imgLabel()->setText(i < shown ? "#" : "");
            chip->labName()->setText(i < shown ? scalarText(m_secondArray[i]["ProName"]) : std::string());
        }
        return cell;
    }
    auto cell = std::static_pointer_cast<PersonThirdViewCell>(
        table.dequeueReusableCellWithIdentifier(PersonThirdViewCell::kReuseIdentifier, path));
    cell->setName()->setText(kThirdTitles[path.row % 3]);
    return cell;
}

// Sections and rows are told apart by number alone, so the branches must follow the order of the
// titles and of numberOfRowsInSection.
void PersonMainController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) {
        auto editor = std::make_shared<PersonMainDetailsViewController>();
        if (path.row == 0) {
            // The label is more than a title: the editor compares it with its own "昵称" and "个人介绍"
            // to choose which field to build and which request to send. The texts must stay
            // identical in both places.
            editor->setLabName("昵称");
            editor->setNickStr(m_nickName);
        } else {
            editor->setLabName("个人介绍");
            editor->setIntroStr(m_intro);
        }
        openScreen(editor);
    } else if (path.section == 1) {
        auto interests = std::make_shared<PersonLoveViewController>();
        interests->setLabName("感兴趣的领域");
        openScreen(interests);
    } else if (path.row == 0) {
        openScreen(std::make_shared<PersonIDInfoViewController>());
    } else if (path.row == 1) {
        auto contacts = std::make_shared<PersonContactViewController>();
        contacts->setLabName("联系方式");
        openScreen(contacts);
    } else if (path.row == 2) {
        openScreen(std::make_shared<PersonPasswordChangeViewController>());
    }
}

void PersonMainController::changeIMG() {
    auto avatar = std::make_shared<ModifyPicViewController>();
    // The same address the header uses, built from m_head, so both screens show the same picture.
    avatar->setHeadIMG(AppConfig::avatarAddress(m_head));
    openScreen(avatar);
}

// Without a navigation controller the new screen is simply dropped and the tap has no effect.
void PersonMainController::openScreen(const std::shared_ptr<ui::ViewController>& screen) {
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void PersonMainController::backAction() {
    ui::AlertView::make("温馨提示", "你确定要退出吗？", sharedAs<ui::AlertViewDelegate>(), "取消", {"确定"})
        ->show();
}

void PersonMainController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 0 is "取消" and 1 is "确定", the first of the other buttons, so anything but 1 leaves the
    // student signed in.
    if (index != 1) return;
    // The session is cleared before any screen is popped, so a screen that reappears through the
    // pops below already finds the student signed out.
    signOut();
    // Screens left open in the discovery tab would still act for the student who left.
    if (auto tabs = tabBarController())
        for (const auto& tab : tabs->viewControllers()) {
            // A tab that is not a navigation stack gives null here and is skipped. The test for an
            // empty stack must come before front(), which is undefined on an empty container.
            auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab);
            if (stack && !stack->viewControllers().empty() &&
                std::dynamic_pointer_cast<FoundViewController>(stack->viewControllers().front()))
                stack->popToRootViewController(false);
        }
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Static, so it can run without this screen. The write-out comes last, after all three changes, so
// that they are stored together.
void PersonMainController::signOut() {
    SignInKeys::setLogin(core::Value(SignInKeys::kLoginNo));
    SignInKeys::removePro();
    SignInKeys::setAccessToken(core::Value());
    SignInKeys::synchronize();
}
