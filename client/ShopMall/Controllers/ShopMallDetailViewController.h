/*
 * Declares the screen for a single book, which a caller prepares by giving it an id with setBookID
 * and then pushing it. The getters hand out references to the screen's own state and views, so
 * they are good only while the screen lives. As a web view delegate the screen is also told when
 * its text page has finished loading.
 */
#pragma once

#include "client/App/TitleBar.h"
#include "client/ShopMall/View/YZCalculator.h"
#include "platform/core/Value.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

namespace ui {
// These types appear here only behind references and shared pointers, so a declaration is enough
// and their headers stay out of this one.
class Button;
class Control;
class Label;
} // namespace ui

// One book of the shop: cover, prices, stock and the quantity stepper; ten publication facts; three
// tabs of text (editor's recommendation, author, contents) in a page sized to its text; three other
// books, which open in this same screen; and a bottom bar to put the book into the cart, buy it at
// once or go to the cart, whose badge counts the books in the student's cart.
class ShopMallDetailViewController : public ui::ViewController, public ui::WebViewDelegate {
public:
    static constexpr int kRecommendTagBase = 1234;
    static constexpr int kRecommendedShown = 3;

    enum class Tab { Detail, Author, Log };

    std::string className() const override { return "ShopMallDetailViewController"; }

    const std::string& bookID() const { return m_bookID; }
    // This only stores the id and starts no request, so call it before the screen is pushed, as
    // the shop's list screen does. The string is taken by value and moved, which spares a copy
    // when a temporary is passed.
    void setBookID(std::string id) { m_bookID = std::move(id); }
    const core::Value& bookDic() const { return m_bookDic; }
    const core::Value& bookArray() const { return m_bookArray; }
    const std::string& sharePic() const { return m_sharePic; }
    const std::string& shareTitle() const { return m_shareTitle; }
    const std::string& shareUrl() const { return m_shareUrl; }
    const core::Value& userID() const { return m_userID; }
    const std::string& bookNum() const { return m_bookNum; }
    const std::string& orderID() const { return m_orderID; }
    bool isDetail() const { return m_isDetail; }
    bool isAuthor() const { return m_isAuthor; }
    bool isLog() const { return m_isLog; }
    // The view pointers returned from here on start out null, so check them if the screen may not
    // have built its views yet.
    const std::shared_ptr<YZCalculator>& YZCal() const { return m_YZCal; }
    const std::shared_ptr<ui::Label>& payCount() const { return m_payCount; }
    const std::shared_ptr<ui::WebView>& bookWeb() const { return m_bookWeb; }
    const std::shared_ptr<ui::ScrollView>& scroll() const { return m_scroll; }
    const std::shared_ptr<ui::View>& footerView() const { return m_footerView; }
    const std::shared_ptr<ui::View>& payView() const { return m_payView; }
    const std::shared_ptr<ui::View>& seplineB() const { return m_seplineB; }
    // The result is a reference to a shared pointer, so it must refer to something that outlives
    // the call, such as a member, and not to a local.
    const std::shared_ptr<ui::Button>& tabButton(Tab tab) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Taps.
    void goBack();
    void recommendAction();
    void authorInfoAction();
    void catalogeAction();
    void bookSelect(ui::Control& sender);
    void addShopCart();
    void gotoBuy();
    void payTheShop();
    void fenxiang();

    // Web content has its final height only after loading, so layout that depends on the text's
    // height cannot be settled before this call.
    void webViewDidFinishLoad(ui::WebView&) override;

private:
    void getConnect();
    void getBookNum();
    void buildPage();
    void createHeader();
    void createFacts();
    void createTabs();
    void showTab(Tab tab, bool withIndicator);
    void createBookFooter();
    void createMallPay();
    const char* tabKey(Tab tab) const;
    bool signedInOrAsk();

    std::string m_bookID;
    // Starts as an empty object, and the list below as an empty array, so both getters return the
    // expected kind of value even before a reply.
    core::Value m_bookDic = core::Value::object();
    core::Value m_bookArray = core::Value::array();
    std::string m_sharePic;
    std::string m_shareTitle;
    std::string m_shareUrl;
    core::Value m_userID;
    std::string m_bookNum;
    std::string m_orderID;
    // The three flags start false although m_tab already starts at Detail, so until they are set
    // they do not tell which tab m_tab names.
    bool m_isDetail = false;
    bool m_isAuthor = false;
    bool m_isLog = false;
    Tab m_tab = Tab::Detail;
    TitleBar m_bar;
    std::shared_ptr<YZCalculator> m_YZCal;
    std::shared_ptr<ui::Label> m_payCount;
    std::shared_ptr<ui::WebView> m_bookWeb;
    std::shared_ptr<ui::Button> m_recommend;
    std::shared_ptr<ui::Button> m_authorInfo;
    std::shared_ptr<ui::Button> m_cataloge;
    std::shared_ptr<ui::ScrollView> m_scroll;
    std::shared_ptr<ui::View> m_itemView;
    std::shared_ptr<ui::View> m_infoView;
    std::shared_ptr<ui::View> m_otherView;
    std::shared_ptr<ui::View> m_footerView;
    std::shared_ptr<ui::View> m_payView;
    std::shared_ptr<ui::View> m_seplineA;
    std::shared_ptr<ui::View> m_seplineB;
};
