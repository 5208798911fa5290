#include "client/Order/Controllers/SubmitOrderViewController.h"

#include "client/App/AppConfig.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/Order/Model/OrderSigner.h"
#include "client/Order/Model/PaymentOrder.h"
#include "client/ShopMall/Controllers/ShopScreens.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/services/PaymentClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RootScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<ui::Button> roundButton(ui::Rect frame, const char* title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setFont(ui::Font::system(15));
    button->setCornerRadius(15);
    button->setClipsToBounds(true);
    return button;
}

void paymentFailed() {
    ui::AlertView::make("温馨提示", "支付失败", nullptr, "确定")->show();
}

} // namespace

OrderDetailScreen::HeaderShape SubmitOrderViewController::headerShape() const {
    const double box = ui::Screen::height() / 5 - 20;
    return {.numberStrip = 20, .boxTop = 40, .boxHeight = box, .contentTop = 0, .headerHeight = box + 40};
}

void SubmitOrderViewController::buildButtons(ui::View& panel) {
    const double width = (ui::Screen::width() - 40) / 2 - 40;
    const double top = panel.frame().size.height - 45;
    auto confirm = roundButton({40, top, width, 30}, "确认支付");
    confirm->setBackgroundImage(ui::Image::named("resume_resumeOrder"));
    onTap(*confirm, this, weakAction(*this, &SubmitOrderViewController::confirmPayment));
    panel.addSubview(confirm);
    auto cancel = roundButton({ui::Screen::width() - 40 - width, top, width, 30}, "取消支付");
    cancel->setTitleColor(ui::Color::black());
    cancel->setBorderWidth(0.5);
    cancel->setBorderColor(ui::Color::black());
    onTap(*cancel, this, weakAction(*this, &SubmitOrderViewController::cancelPayment));
    panel.addSubview(cancel);
}

void SubmitOrderViewController::viewWillAppear(bool animated) {
    OrderDetailScreen::viewWillAppear(animated);
    ShopScreens::hideTabBar(*this);
    requestDetail(false);
}

void SubmitOrderViewController::viewWillDisappear(bool animated) {
    OrderDetailScreen::viewWillDisappear(animated);
    // The sheet lies on the window, not on this screen: it must not outlive the screen's showing.
    closePaySheet();
    ShopScreens::showTabBar(*this);
}

void SubmitOrderViewController::fillAddressBox(ui::View& content) {
    setAddressID(scalarText(orderAddress()["OrderAddressID"]));
    showAddressPairs(content);
}

void SubmitOrderViewController::cancelPayment() {
    goBack();
}

// Confirming.

void SubmitOrderViewController::confirmPayment() {
    if (m_paid) {
        core::log("ConfirmOrder: order " + orderID() + " is paid already; nothing is confirmed");
        ui::AlertView::make("温馨提示", kPaidAlready, nullptr, "确定")->show();
        return;
    }
    if (addressID().empty()) {
        ui::AlertView::make("温馨提示", "订单没有添加地址，请重新下单~", nullptr, "确定")->show();
        return;
    }
    // One confirmation however often 确认支付 is tapped while it is on its way.
    if (m_confirming) return;
    m_confirming = true;
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->resumeOrderShowHud(
        true, fieldText(userID()), orderID(), addressID(),
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_confirming = false;
            core::log("ConfirmOrder: " + reply.toJson());
            if (self->m_paid) return;
            self->m_orderDic = reply[0];
            // Only an order with its number and an amount can be paid: anything else would charge an
            // order that is not there, or nothing.
            if (!PaymentOrder::fromConfirmation(self->m_orderDic)) {
                paymentFailed();
                return;
            }
            self->openPaySheet();
        },
        [self](const net::RequestOperation&, const net::Error& error) {
            self->m_confirming = false;
            core::log("ConfirmOrder: " + error.description);
        });
}

// The pay sheet.

void SubmitOrderViewController::openPaySheet() {
    // A confirmation that comes once the student has left this screen lays nothing over the screen he
    // is on: its buttons would belong to a screen he cannot see.
    if (!LateReply::isOnScreen(*this)) {
        core::log("ConfirmOrder: the screen was left; no pay sheet opens");
        return;
    }
    auto covered = ui::RootScreen::view(*this);
    if (!covered) covered = view();
    if (!covered) return;
    closePaySheet();
    const double width = ui::Screen::width();
    const double height = ui::Screen::height();
    auto cover = std::make_shared<ui::Button>(ui::Rect(0, 0, width, height));
    cover->setTag(kPayCoverTag);
    onTap(*cover, this, weakAction(*this, &SubmitOrderViewController::closePaySheet));
    covered->addSubview(cover);

    auto panel = std::make_shared<ui::View>(ui::Rect(25, height / 2 - 69, width - 50, 93));
    panel->setTag(kPayPanelTag);
    auto backdrop = std::make_shared<ui::View>(panel->bounds());
    backdrop->setBackgroundColor(ui::Color::rgb(128, 128, 128));
    backdrop->setAlpha(0.6);
    backdrop->setCornerRadius(10);
    panel->addSubview(backdrop);
    auto alipay = std::make_shared<ui::Button>(ui::Rect(30, 22.5, width - 50 - 60, 48));
    alipay->setBackgroundImage(ui::Image::named("resume_resumeOrder"));
    alipay->setTitle("支付宝");
    alipay->setCornerRadius(5);
    alipay->setClipsToBounds(true);
    onTap(*alipay, this, weakAction(*this, &SubmitOrderViewController::payWithAlipay));
    panel->addSubview(alipay);
    covered->addSubview(panel);
}

void SubmitOrderViewController::closePaySheet() {
    auto covered = ui::RootScreen::view(*this);
    if (!covered) covered = view();
    if (!covered) return;
    for (int tag : {kPayCoverTag, kPayPanelTag})
        while (auto view = covered->viewWithTag(tag))
            view->removeFromSuperview();
}

// Paying.

void SubmitOrderViewController::payWithAlipay() {
    closePaySheet();
    if (m_paid) return;
    const AppConfig::Merchant merchant = AppConfig::merchant();
    if (merchant.partner.empty() || merchant.seller.empty() || merchant.privateKey.empty()) {
        ui::AlertView::make("提示", "缺少partner或者seller或者私钥。", nullptr, "确定")->show();
        return;
    }
    const auto order = PaymentOrder::fromConfirmation(m_orderDic);
    if (!order) {
        paymentFailed();
        return;
    }
    const std::string text = order->text(merchant);
    core::log("orderSpec = " + text);
    const auto signature = OrderSigner::sign(text, merchant.privateKey);
    if (!signature) return;
    // The application's window stays shown throughout: whatever the result, the student sees the
    // alert or the order list.
    auto self = sharedSelf(*this);
    services::PaymentClient::shared().pay(PaymentOrder::signedText(text, *signature), kAppScheme,
                                          [self](const core::Value& result) { self->paymentEnded(result); });
}

void SubmitOrderViewController::paymentEnded(const core::Value& result) {
    const std::string status = result["resultStatus"].text();
    if (status != services::PaymentClient::kSuccess) {
        askWhetherPaid(status);
        return;
    }
    core::log("reslut = " + result.toJson());
    m_paid = true;
    sendPaidNotice(0);
}

// The provider may know less than the school (a notice taken whose answer was lost) or more (an order it
// holds paid whose notice is on its way): before the student is told a payment failed, the school's
// order list says whether it holds the order paid.
void SubmitOrderViewController::askWhetherPaid(const std::string& status) {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetAllShoppingCartOrderShowHud(
        true, fieldText(userID()),
        [self, status](const net::RequestOperation&, const core::Value& reply) {
            std::optional<bool> paid;
            if (reply.isArray()) {
                paid = false;
                for (const auto& order : reply.items())
                    if (scalarText(order["OrderID"]) == self->orderID()) {
                        const core::Value& state = order["OrderPayStatus"];
                        paid = state.isString()
                                   ? std::optional<bool>(state.text() != ShoppingCartViewController::kUnpaid)
                                   : std::nullopt;
                    }
            }
            self->paymentNotCompleted(status, paid);
        },
        [self, status](const net::RequestOperation&, const net::Error& error) {
            core::log("GetAllShoppingOrder: " + error.description);
            self->paymentNotCompleted(status, std::nullopt);
        });
}

void SubmitOrderViewController::paymentNotCompleted(const std::string& status,
                                                    std::optional<bool> paidAtSchool) {
    using services::PaymentClient;
    if (paidAtSchool == true) {
        core::log("payment: order " + orderID() + " ended " + status +
                  " at the provider but the school holds it paid");
        m_paid = true;
        openOrderList();
        return;
    }
    // The provider cannot tell yet whether the site has the notice, or holds the order paid while the
    // school could not be asked: not a failure, as far as anybody knows.
    if (status == PaymentClient::kPending || (!paidAtSchool && status == PaymentClient::kRefused)) {
        ui::AlertView::make("温馨提示", kBeingConfirmed, nullptr, "确定")->show();
        return;
    }
    paymentFailed();
}

void SubmitOrderViewController::sendPaidNotice(int attempt) {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->successToPayShowHud(
        true, fieldText(m_orderDic["OrderNum"]),
        [self](const net::RequestOperation&, const core::Value&) { self->openOrderList(); },
        [self, attempt](const net::RequestOperation&, const net::Error& error) {
            core::log("SetOrderOKByOrderNum: " + error.description);
            // Paid is paid: the notice is tried again, and after the last try the order list shows
            // what the server holds rather than leaving the student on the confirmation.
            if (attempt >= kNoticeRetries) {
                self->openOrderList();
                return;
            }
            core::RunLoop::main().performAfter(kNoticeRetryDelay, self.get(), "sendPaidNotice",
                                               core::Value(attempt + 1),
                                               [self, attempt] { self->sendPaidNotice(attempt + 1); });
        });
}

void SubmitOrderViewController::openOrderList() {
    LateReply::push(*this, std::make_shared<ShoppingCartViewController>());
}
