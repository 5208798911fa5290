/*
 * Declares the row of a live and the listener for its two buttons. The list fills the cell through
 * the view accessors and gives it a position and a delegate; a tap then goes through buttonAction
 * or gotoTheDetailAction to report, which sends that position along. The cell does not keep its
 * delegate alive, so taps after the listener is gone go nowhere.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

// Hears which button of a live's row was tapped: number 0 the stage button, 1 "查看详情", with the
// title the button showed.
class LivingModuleTableViewCellDelegate {
public:
    virtual ~LivingModuleTableViewCellDelegate() = default;
    // Section and row are the values last stored in the cell, not looked up in the table at the
    // time of the tap.
    virtual void buttonActionWithSection(std::int64_t section, std::int64_t row, int number,
                                         const std::string& title) = 0;
};

// A live of a product line: picture, date line, stage button, "查看详情", status, title, prices,
// lecturer and summary.
class LivingModuleTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "LivingModuleCell";
    // layoutSubviews draws the bottom rule up to this height, so a list has to use it as the row
    // height.
    static constexpr double kHeight = 180;

    LivingModuleTableViewCell();
    std::string className() const override { return "LivingModuleTableViewCell"; }

    std::int64_t section() const { return m_section; }
    // To be set, together with the row, for each row the cell is reused for; otherwise a tap names
    // the earlier position.
    void setSection(std::int64_t section) { m_section = section; }
    std::int64_t row() const { return m_row; }
    void setRow(std::int64_t row) { m_row = row; }
    // Null when none was set or the listener has been destroyed.
    std::shared_ptr<LivingModuleTableViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<LivingModuleTableViewCellDelegate>& delegate) {
        m_delegate = delegate;
    }

    // The constructor creates each of these views; the accessors let a caller change a view but
    // not swap it for another.
    const std::shared_ptr<ui::View>& liveView() const { return m_liveView; }
    const std::shared_ptr<ui::ImageView>& liveImage() const { return m_liveImage; }
    const std::shared_ptr<ui::Label>& liveTime() const { return m_liveTime; }
    const std::shared_ptr<ui::Button>& joinTheLiving() const { return m_joinTheLiving; }
    const std::shared_ptr<ui::Button>& gotoTheDetail() const { return m_gotoTheDetail; }
    const std::shared_ptr<ui::Label>& LatesTime() const { return m_LatesTime; }
    const std::shared_ptr<ui::Label>& LiveTitle() const { return m_LiveTitle; }
    const std::shared_ptr<ui::Label>& realPrice() const { return m_realPrice; }
    const std::shared_ptr<ui::Label>& price() const { return m_price; }
    const std::shared_ptr<ui::Label>& teacherName() const { return m_teacherName; }
    const std::shared_ptr<ui::Label>& teacher() const { return m_teacher; }
    const std::shared_ptr<ui::Label>& liveContent() const { return m_liveContent; }

    void buttonAction();
    void gotoTheDetailAction();
    void layoutSubviews() override;

private:
    void report(int number, const ui::Button& button);

    // A cell that was given no position reports section 0, row 0, the same as the first row.
    std::int64_t m_section = 0;
    std::int64_t m_row = 0;
    // Weak, since a listener that owns the table also owns this cell, and a strong pointer back
    // would keep both alive.
    std::weak_ptr<LivingModuleTableViewCellDelegate> m_delegate;
    std::shared_ptr<ui::View> m_liveView;
    std::shared_ptr<ui::ImageView> m_liveImage;
    std::shared_ptr<ui::Label> m_liveTime;
    std::shared_ptr<ui::Button> m_joinTheLiving;
    std::shared_ptr<ui::Button> m_gotoTheDetail;
    std::shared_ptr<ui::Label> m_LatesTime;
    std::shared_ptr<ui::Label> m_LiveTitle;
    std::shared_ptr<ui::Label> m_realPrice;
    // No accessor for this, m_priceLine and m_bottomRule: their colours and places are fixed by
    // the cell.
    std::shared_ptr<ui::View> m_line;
    std::shared_ptr<ui::View> m_priceLine;
    std::shared_ptr<ui::Label> m_price;
    std::shared_ptr<ui::Label> m_teacherName;
    std::shared_ptr<ui::Label> m_teacher;
    std::shared_ptr<ui::Label> m_liveContent;
    std::shared_ptr<ui::View> m_bottomRule;
};
