#pragma once

#include "client/ShopMall/View/CartRowCell.h"

// The cart hears of a tap on a book row's check box.
class ShopBookViewCellDelegate {
public:
    virtual ~ShopBookViewCellDelegate() = default;
    virtual void bookButtonActionreturnWithSection(long long section, long long row) = 0;
};

// A book row of the cart (120 points high): name, author, publication date, unit price and amount.
class ShopBookViewCell : public CartRowCell {
public:
    static constexpr const char* kReuseIdentifier = "cell2";
    static constexpr double kRowHeight = 120;

    ShopBookViewCell() : CartRowCell(kReuseIdentifier) {}
    std::string className() const override { return "ShopBookViewCell"; }

    std::shared_ptr<ShopBookViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ShopBookViewCellDelegate>& delegate) { m_delegate = delegate; }

protected:
    void selecteButtonAction() override {
        if (auto delegate = m_delegate.lock()) delegate->bookButtonActionreturnWithSection(section(), row());
    }
    double layoutMiddle(double, double nameBottom) override { return nameBottom + 8; }

private:
    std::weak_ptr<ShopBookViewCellDelegate> m_delegate;
};
