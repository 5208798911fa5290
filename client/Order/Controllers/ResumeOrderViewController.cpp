/*
 * Supplies the parts of OrderDetailScreen that are special to an order under review: the header's
 * measures, the title strip, the button and the content of the address box. On every appearance
 * the box is emptied and the address asked for again; fillAddressBox then shows either the address
 * or a button to add one. It also sets m_haveAddress, which nextStep reads to decide whether the
 * order may go on.
 */
#include "client/Order/Controllers/ResumeOrderViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/WeakAction.h"
#include "client/Order/Controllers/OrderAdressViewController.h"
#include "client/Order/Controllers/OrderInputAdressViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

OrderDetailScreen::HeaderShape ResumeOrderViewController::headerShape() const {
    // The box starts right under the number line and ends with the header. At a screen height of
    // 568 it is 142 high and the header 182.
    const double box = ui::Screen::height() / 4;
    return {.numberStrip = 40, .boxTop = 40, .boxHeight = box, .contentTop = 40, .headerHeight = box + 40};
}

void ResumeOrderViewController::decorateAddressBox(ui::View& box) {
    const double width = ui::Screen::width();
    // The strip's height of 40 equals contentTop in headerShape; change them together, or the
    // address will overlap the strip or leave a gap.
    auto strip = std::make_shared<ui::View>(ui::Rect(0, 0, width, 40));
    strip->setBackgroundColor(ui::Color::rgb(248, 248, 248));
    strip->addSubview(accentBar({10, 13, 3, 14}));
    addLabel(*strip, {20, 10, 100, 20}, 15, "资料接收地址");
    addLabel(*strip, {120, 12, width - 130, 16}, 11, "以下信息将作为寄送资料的依据")
        ->setTextColor(ui::Color::rgb(220, 182, 99));
    box.addSubview(strip);
}

void ResumeOrderViewController::buildButtons(ui::View& panel) {
    // The button is 43 high and starts 51 above the panel's bottom edge, which leaves 8 points
    // below it.
    auto next = std::make_shared<ui::Button>(
        ui::Rect(10, panel.frame().size.height - 51, ui::Screen::width() - 20, 43));
    next->setBackgroundImage(ui::Image::named("resume_resumeOrder"));
    next->setTitle("下一步");
    next->setCornerRadius(5);
    next->setClipsToBounds(true);
    onTap(*next, this, weakAction(*this, &ResumeOrderViewController::nextStep));
    panel.addSubview(next);
}

void ResumeOrderViewController::viewWillAppear(bool animated) {
    OrderDetailScreen::viewWillAppear(animated);
    // The box is emptied at once and filled by the reply: a failed request leaves it empty.
    emptyAddressContent();
    // With false the reply fills the address alone; the number, products and amounts stay as the
    // load of the view left them.
    requestDetail(false);
}

void ResumeOrderViewController::fillAddressBox(ui::View& content) {
    const double width = ui::Screen::width();
    // An empty address text is what counts as having no address. Both branches set m_haveAddress,
    // since the answer can differ from one appearance to the next.
    if (scalarText(orderAddress()["OrderAccAddress"]).empty()) {
        m_haveAddress = false;
        const ui::Rect area = content.bounds();
        // Centred in the content area: 105 and 20 are half of the button's 210 by 40.
        auto add = std::make_shared<ui::Button>(
            ui::Rect(area.size.width / 2 - 105, area.size.height / 2 - 20, 210, 40));
        add->setBackgroundImage(ui::Image::named("order_addAddress"));
        add->setTitle("新增地址");
        add->setTitleColor(ui::Color::rgb(85, 85, 85));
        onTap(*add, this, weakAction(*this, &ResumeOrderViewController::addAddress));
        content.addSubview(add);
        return;
    }
    m_haveAddress = true;
    // Kept so that changeAddress can tell the list which address the order has now.
    setAddressID(scalarText(orderAddress()["OrderAddressID"]));
    showAddressPairs(content);
    auto change = std::make_shared<ui::Button>(ui::Rect(width - 42, 7, 34, 20));
    change->setTitle("更改");
    change->setFont(ui::Font::system(11));
    change->setTitleColor(ui::Color::rgb(55, 55, 55));
    onTap(*change, this, weakAction(*this, &ResumeOrderViewController::changeAddress));
    content.addSubview(change);
}

void ResumeOrderViewController::changeAddress() {
    auto list = std::make_shared<OrderAdressViewController>();
    list->setOrderAddressID(addressID());
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

// None of the form's setters is called, so it opens empty and saves a new address. On return
// viewWillAppear asks for the order's address again.
void ResumeOrderViewController::addAddress() {
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<OrderInputAdressViewController>(), true);
}

void ResumeOrderViewController::nextStep() {
    // The flag starts as false, so a tap before the first reply gets this alert too.
    if (!m_haveAddress) {
        ui::AlertView::make("温馨提示", "请先填写收货地址~", nullptr, "确定")->show();
        return;
    }
    auto submit = std::make_shared<SubmitOrderViewController>();
    submit->setOrderID(orderID());
    if (auto navigation = navigationController()) navigation->pushViewController(submit, true);
}
