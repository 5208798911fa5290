/*
 * Puts a sign-out button along the bottom edge and asks before acting. A tap reaches backAction,
 * which shows an alert with this controller as delegate; the confirmed answer clears the stored
 * sign-in and pops the screen.
 */
#include "client/Personal/PersonMainController.h"

#include "client/App/Basics/SignInKeys.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void PersonMainController::viewDidLoad() {
    BarScreen::viewDidLoad();
    const double height = ui::scaleHeight(40);
    m_backLogin =
        std::make_shared<ui::Button>(ui::Rect(0, ui::Screen::height() - height, ui::Screen::width(), height));
    m_backLogin->setBackgroundColor(ui::Color::red());
    m_backLogin->setTitle("退出登录");
    m_backLogin->setTitleColor(ui::Color::white());
    // The controller owns the button and the button owns this action, so a strong pointer here
    // would keep both alive for good.
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_backLogin->addTarget(
        this,
        [weak](ui::Control& sender) {
            if (auto self = std::dynamic_pointer_cast<PersonMainController>(weak.lock()))
                self->backAction(sender);
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(m_backLogin);
}

void PersonMainController::backAction(ui::Control&) {
    ui::AlertView::make("温馨提示", "你确定要退出吗？", sharedAs<ui::AlertViewDelegate>(), "取消", {"确定"})
        ->show();
}

void PersonMainController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is "确定", after the cancel button; any other answer changes nothing.
    if (index != 1) return;
    signOut();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void PersonMainController::signOut() {
    SignInKeys::setLogin(core::Value(SignInKeys::kLoginNo));
    SignInKeys::removePro();
    SignInKeys::setAccessToken(core::Value());
    // Comes last so that it covers all three changes above.
    SignInKeys::synchronize();
}
