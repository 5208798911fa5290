#pragma once

#include "client/ShopMall/View/ShopRowParts.h"
#include "platform/ui/TableViewCell.h"

// The mall home hears of the two buttons of a hot-seller row: number 0 "加入购物车", 1 "一键购买".
class ShopSellingViewCellDelegate {
public:
    virtual ~ShopSellingViewCellDelegate() = default;
    virtual void buttonActionturnrow(long long row, long long number) = 0;
};

// A hot seller of the mall home: cover, title, sale and list price, the cart and buy buttons and the
// byline. The screen fills the texts and pictures.
class ShopSellingViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell2";

    ShopSellingViewCell();
    std::string className() const override { return "ShopSellingViewCell"; }

    const std::shared_ptr<ui::View>& postView() const { return m_postView; }
    const std::shared_ptr<ui::ImageView>& ImgView() const { return m_ImgView; }
    const std::shared_ptr<ui::Label>& titleName() const { return m_titleName; }
    const std::shared_ptr<ui::Label>& money() const { return m_money; }
    const std::shared_ptr<ui::Label>& huadiao() const { return m_huadiao; }
    const std::shared_ptr<ui::Label>& hua() const { return m_hua; }
    const std::shared_ptr<ui::Button>& gouwu() const { return m_gouwu.button; }
    const std::shared_ptr<ui::Label>& gouwuLable() const { return m_gouwu.label; }
    const std::shared_ptr<ui::Button>& goumai() const { return m_goumai.button; }
    const std::shared_ptr<ui::Label>& goumaiLable() const { return m_goumai.label; }
    const std::shared_ptr<ui::Label>& from() const { return m_from; }
    std::shared_ptr<ShopSellingViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ShopSellingViewCellDelegate>& delegate) { m_delegate = delegate; }
    long long row() const { return m_row; }
    void setRow(long long row) { m_row = row; }

    // Tells the delegate which button of the row was tapped; any other sender does nothing.
    void button(const ui::Control& sender);
    void layoutSubviews() override;

    // How high a screen-wide row showing this title is laid out: from its top to the byline's
    // bottom, the title taking its one or two lines.
    static double heightForTitle(const std::string& title);

private:
    std::shared_ptr<ui::View> m_postView;
    std::shared_ptr<ui::ImageView> m_ImgView;
    std::shared_ptr<ui::Label> m_titleName;
    std::shared_ptr<ui::Label> m_money;
    std::shared_ptr<ui::Label> m_hua;
    std::shared_ptr<ui::Label> m_huadiao;
    shoprow::FramedButton m_gouwu;
    shoprow::FramedButton m_goumai;
    std::shared_ptr<ui::Label> m_from;
    std::shared_ptr<ui::View> m_zhan;
    std::weak_ptr<ShopSellingViewCellDelegate> m_delegate;
    long long m_row = 0;
};
