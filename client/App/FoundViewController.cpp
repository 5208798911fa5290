/*
 * Shows a single entry tile and, when it is tapped, either tells a signed-out student so in an
 * alert or pushes the question bank's home page. The tile's tag links the two halves: viewDidLoad
 * sets it and custombuttonAction acts on no other.
 */
#include "client/App/FoundViewController.h"

#include "client/App/Basics/SignInKeys.h"
#include "client/QuestionBank/Practice/TKHomePageViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void FoundViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    double width = ui::Screen::width();
    // The question bank is the third of the four entry tiles, a quarter of the width each.
    auto tile = std::make_shared<ui::Button>(
        ui::Rect{{2 * width / 4, ui::scaleHeight(363 + 39)}, {width / 4 - 2, width / 4}});
    // On a screen 360 wide the tile starts at 180 and is 88 wide and 90 high; the 2 points taken
    // off leave a gap to its neighbour's place.
    tile->setBackgroundColor(ui::Color::white());
    tile->setTitle("题库");
    tile->setTitleColor(ui::Color::black());
    tile->setTag(kQuestionBankTag);
    // The tile belongs to the screen's view, so a strong pointer in its action would close a ring
    // and keep the screen alive.
    std::weak_ptr<FoundViewController> weakSelf = sharedAs<FoundViewController>();
    tile->addTarget(
        this,
        [weakSelf](ui::Control& sender) {
            if (auto self = weakSelf.lock()) self->custombuttonAction(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(tile);
}

void FoundViewController::custombuttonAction(ui::Button& sender) {
    if (sender.tag() != kQuestionBankTag) return;
    // An absent value counts as signed in; only "NO" refuses.
    if (SignInKeys::login() == core::Value(SignInKeys::kLoginNo)) {
        ui::AlertView::make("温馨提示", "你还没有登录", nullptr, "确定")->show();
        return;
    }
    // Outside a navigation controller there is nowhere to push, and the tap does nothing.
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<TKHomePageViewController>(), true);
}
