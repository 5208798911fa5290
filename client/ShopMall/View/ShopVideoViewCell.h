#pragma once

#include "client/ShopMall/View/CartRowCell.h"

// The cart hears of a tap on a course row's check box.
class ShopVideoViewCellDelegate {
public:
    virtual ~ShopVideoViewCellDelegate() = default;
    virtual void videoButtonActionreturnWithSection(long long section, long long row) = 0;
};

// A course row of the cart (150 points high): name, lesson count and validity, class type, teaching
// place, unit price and amount.
class ShopVideoViewCell : public CartRowCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";
    static constexpr double kRowHeight = 150;

    ShopVideoViewCell();
    std::string className() const override { return "ShopVideoViewCell"; }

    const std::shared_ptr<ui::Label>& classCount() const { return m_classCount; }
    const std::shared_ptr<ui::View>& zhanwei() const { return m_zhanwei; }
    const std::shared_ptr<ui::Label>& classTime() const { return m_classTime; }
    std::shared_ptr<ShopVideoViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ShopVideoViewCellDelegate>& delegate) { m_delegate = delegate; }

protected:
    void selecteButtonAction() override;
    double layoutMiddle(double left, double nameBottom) override;

private:
    std::shared_ptr<ui::Label> m_classCount;
    std::shared_ptr<ui::View> m_zhanwei;
    std::shared_ptr<ui::Label> m_classTime;
    std::weak_ptr<ShopVideoViewCellDelegate> m_delegate;
};
