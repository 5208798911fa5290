/*
 * Shows two full-screen intro images in a horizontal pager with one button laid over them.
 * viewDidLoad builds the pager and then calls initBtn, so the button lies on top; a tap goes
 * through goIn, which pushes a tab bar assembled by AppDelegate.
 */
#include "client/App/WelcomeViewController.h"

#include "client/App/AppDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"

void WelcomeViewController::viewDidLoad() {
    setAutomaticallyAdjustsScrollViewInsets(false);
    ui::Size screen = ui::Screen::size();
    m_scrollView = std::make_shared<ui::ScrollView>(ui::Rect{{0, 0}, screen});
    // Two screens wide and one high, so paging stops at offsets 0 and one screen width, and
    // nothing scrolls vertically.
    m_scrollView->setContentSize({screen.width * 2, screen.height});
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBackgroundColor(ui::Color::clear());
    const char* const pages[] = {"intro1@2x.png", "intro2@2x.png"};
    for (int i = 0; i < 2; ++i) {
        auto page = std::make_shared<ui::ImageView>(ui::Image::named(pages[i]));
        page->setFrame({{screen.width * i, 0}, screen});
        m_scrollView->addSubview(page);
    }
    view()->addSubview(m_scrollView);
    initBtn();
}

void WelcomeViewController::initBtn() {
    // On the screen's view, above the pager, so it answers at the same place on both pages. Its
    // height follows the width like its x and width do.
    m_enterButton = std::make_shared<ui::Button>(ui::scaleRectByWidth(79.5, 0, 161, 42));
    ui::Rect frame = m_enterButton->frame();
    // scaleRectByWidth scales by width alone, so y is set afterwards from the height scale.
    frame.origin.y = ui::scaleHeight(486);
    m_enterButton->setFrame(frame);
    // The button belongs to this screen; a strong reference in its action would form a cycle.
    std::weak_ptr<WelcomeViewController> weakSelf = sharedAs<WelcomeViewController>();
    m_enterButton->addTarget(
        this,
        [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock()) self->goIn();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(m_enterButton);
}

void WelcomeViewController::goIn() {
    // Without a navigation controller the tap does nothing and no tab bar is built.
    if (auto navigation = navigationController()) navigation->pushViewController(createTabBar(), true);
}

std::shared_ptr<ui::TabBarController> WelcomeViewController::createTabBar() {
    return AppDelegate::buildTabBar(AppDelegate::newMineScreen());
}
