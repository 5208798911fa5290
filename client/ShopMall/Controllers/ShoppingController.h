#pragma once

#include "client/ShopMall/Model/CartSelection.h"
#include "client/ShopMall/View/ShopBookViewCell.h"
#include "client/ShopMall/View/ShopVideoViewCell.h"
#include "platform/core/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NilView;
namespace ui {
class Button;
class Label;
} // namespace ui

// The signed-in student's cart of courses and books. Entries are ticked one by one or a kind at a
// time; the footer shows what the ticked entries cost. Ticked entries of a kind are deleted after a
// confirmation; the ticked books become one order, reviewed on the next screen. Every appearance
// loads the cart anew with nothing ticked.
class ShoppingController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate,
                           public ShopVideoViewCellDelegate,
                           public ShopBookViewCellDelegate {
public:
    static constexpr int kVideoAlertTag = 10;
    static constexpr int kBookAlertTag = 20;
    static constexpr double kHeaderHeight = 50;

    enum class Kind { Video, Book };

    std::string className() const override { return "ShoppingController"; }

    const core::Value& userID() const { return m_userID; }
    const core::Value& tableSectionArray() const { return m_tableSectionArray; }
    const CartSelection& videos() const { return m_videos; }
    const CartSelection& books() const { return m_books; }
    // The ticked amounts in cents, and their sum.
    long long videoOderMoney() const { return m_videos.cents(); }
    long long bookOderMoney() const { return m_books.cents(); }
    long long totalMoney() const { return videoOderMoney() + bookOderMoney(); }
    const std::string& orderID() const { return m_orderID; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::View>& footView() const { return m_footView; }
    const std::shared_ptr<ui::Label>& labMoney() const { return m_labMoney; }
    const std::shared_ptr<NilView>& nilView() const { return m_nilView; }
    // The header boxes of the sections shown last (nothing before the table is drawn).
    std::shared_ptr<ui::Button> videoButton() const { return m_videoButton.lock(); }
    std::shared_ptr<ui::Button> bookButton() const { return m_bookButton.lock(); }
    // The kinds of the sections, in order: a kind whose list is null has none.
    std::vector<Kind> sectionKinds() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void leftbutton();
    void quanbushanchu();
    void quanbushanchubook();
    void shifoushanchu();
    void shifoushanchubook();
    void tijiaodingdan();
    void jixugoumai();
    void gotoBuyClass();

    void videoButtonActionreturnWithSection(long long section, long long row) override;
    void bookButtonActionreturnWithSection(long long section, long long row) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return kHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;

private:
    CartSelection& selection(Kind kind) { return kind == Kind::Video ? m_videos : m_books; }
    void drawBar();
    void loadCart();
    // A whole reply, or with only the reply's list of that kind.
    void applyReply(const core::Value& reply, std::optional<Kind> only);
    void reloadKind(Kind kind);
    void showEmptyCart();
    void showTable();
    void reloadTable();
    void askToDelete(Kind kind);
    void deleteKind(Kind kind);
    void openMall();

    core::Value m_userID;
    core::Value m_tableSectionArray = core::Value::array();
    CartSelection m_videos;
    CartSelection m_books;
    std::string m_orderID;
    // An order is being made: taps meanwhile make no other.
    bool m_ordering = false;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_footView;
    std::shared_ptr<ui::Label> m_labMoney;
    std::shared_ptr<NilView> m_nilView;
    std::weak_ptr<ui::Button> m_videoButton;
    std::weak_ptr<ui::Button> m_bookButton;
};
