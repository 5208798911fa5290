/*
 * Ends a tap on a live screen with a notice, the sign-in screen or a web page; the calling screen
 * does the presenting or lends its navigation stack, and nothing is kept between calls.
 */
#include "client/Living/Controllers/LiveRoutes.h"

#include "client/App/PersonViewController.h"
#include "client/Found/Controllers/WebViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

namespace liveroutes {

void tell(const std::string& message) {
    ui::AlertView::make("温馨提示", message, nullptr, "确定")->show();
}

void tellBooking(const std::string& state) {
    if (state == "1") tell("预约成功");
    if (state == "0") tell("已预约");
    if (state == "-1") tell("预约失败");
}

void presentSignIn(ui::ViewController& screen) {
    screen.presentViewController(ui::NavigationController::make(std::make_shared<PersonViewController>()),
                                 true);
}

void openPage(ui::ViewController& screen, const std::string& address, const std::string& title) {
    auto page = std::make_shared<WebViewController>();
    page->setBack(true);
    page->setStrURL(address);
    page->setTitleH(title);
    // A screen that stands in no navigation stack has nowhere to push, so the page is dropped
    // without a notice.
    if (auto navigation = screen.navigationController()) navigation->pushViewController(page, true);
}

} // namespace liveroutes
