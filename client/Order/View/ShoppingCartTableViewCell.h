#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// The order list hears of a paid product's button: 0 "进入班级", 1 "再次购买".
class ShoppingCartTableViewCellDelegate {
public:
    virtual ~ShoppingCartTableViewCellDelegate() = default;
    virtual void buttonActionWithSection(int section, int row, int number) = 0;
};

// A product of an order: picture, name, unit price and, for a paid order, the button that opens the
// course or the shop again.
class ShoppingCartTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "shoppingCartCell";
    static constexpr double kRowHeight = 120;
    static constexpr const char* kEnterClass = "进入班级";
    static constexpr const char* kBuyAgain = "再次购买";

    ShoppingCartTableViewCell();
    std::string className() const override { return "ShoppingCartTableViewCell"; }

    const std::shared_ptr<ui::ImageView>& productImg() const { return m_productImg; }
    const std::shared_ptr<ui::Label>& productName() const { return m_productName; }
    const std::shared_ptr<ui::Label>& priceCaption() const { return m_priceCaption; }
    const std::shared_ptr<ui::Label>& productMoney() const { return m_productMoney; }
    const std::shared_ptr<ui::Button>& statusButton() const { return m_statusButton; }

    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    void setDelegate(const std::shared_ptr<ShoppingCartTableViewCellDelegate>& delegate) {
        m_delegate = delegate;
    }

    // Reports the button by its title.
    void buttonAction();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_productImg;
    std::shared_ptr<ui::Label> m_productName;
    std::shared_ptr<ui::Label> m_priceCaption;
    std::shared_ptr<ui::Label> m_productMoney;
    std::shared_ptr<ui::Button> m_statusButton;
    int m_section = 0;
    int m_row = 0;
    std::weak_ptr<ShoppingCartTableViewCellDelegate> m_delegate;
};
