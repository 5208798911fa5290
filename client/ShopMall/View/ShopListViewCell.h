#pragma once

#include "client/ShopMall/View/ShopRowParts.h"
#include "platform/ui/TableViewCell.h"

// The category list hears of the two buttons of a book row: number 0 "加入购物车", 1 "一键购买".
class ShopListViewCellDelegate {
public:
    virtual ~ShopListViewCellDelegate() = default;
    virtual void buttonListActionrow(long long row, long long number) = 0;
};

// A book of a category list: an upper block with cover (its category on a band), title, prices and
// the cart and buy buttons, and a lower block with the summary and the byline, whose heights the
// screen gives with the row's height.
class ShopListViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    // The upper block's height on this screen.
    static double upperHeight();

    ShopListViewCell();
    std::string className() const override { return "ShopListViewCell"; }

    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<ui::ImageView>& ImgView() const { return m_ImgView; }
    const std::shared_ptr<ui::Label>& imgName() const { return m_imgName; }
    const std::shared_ptr<ui::Label>& titleName() const { return m_titleName; }
    const std::shared_ptr<ui::Label>& money() const { return m_money; }
    const std::shared_ptr<ui::Label>& huadiao() const { return m_huadiao; }
    const std::shared_ptr<ui::Label>& hua() const { return m_hua; }
    const std::shared_ptr<ui::Button>& gouwu() const { return m_gouwu.button; }
    const std::shared_ptr<ui::Button>& goumai() const { return m_goumai.button; }
    const std::shared_ptr<ui::Label>& Summary() const { return m_Summary; }
    const std::shared_ptr<ui::Label>& from() const { return m_from; }
    std::shared_ptr<ShopListViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ShopListViewCellDelegate>& delegate) { m_delegate = delegate; }
    long long row() const { return m_row; }
    void setRow(long long row) { m_row = row; }
    // The heights of the summary and the byline, worked out by the screen from their texts.
    void setTextHeights(double summary, double byline);

    void buttonAction(const ui::Control& sender);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::View> m_postView;
    std::shared_ptr<ui::View> m_footView;
    std::shared_ptr<ui::ImageView> m_ImgView;
    std::shared_ptr<ui::Label> m_imgName;
    std::shared_ptr<ui::Label> m_titleName;
    std::shared_ptr<ui::Label> m_money;
    std::shared_ptr<ui::Label> m_hua;
    std::shared_ptr<ui::Label> m_huadiao;
    shoprow::FramedButton m_gouwu;
    shoprow::FramedButton m_goumai;
    std::shared_ptr<ui::Label> m_Summary;
    std::shared_ptr<ui::Label> m_from;
    std::shared_ptr<ui::View> m_zhan;
    std::weak_ptr<ShopListViewCellDelegate> m_delegate;
    long long m_row = 0;
    double m_summaryHeight = 0;
    double m_bylineHeight = 0;
};
