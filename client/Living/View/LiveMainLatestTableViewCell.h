/*
 * Declares a list row for a live and the interface through which a tap on its button reaches a
 * listener. The row holds no live data and works out no stage: its user sets section, row and
 * delegate and writes the texts and images through the view accessors. On a tap the row hands back
 * those two indexes with the button's current title, so they have to match the live being shown.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

// Hears which latest live's button was tapped, with the title the button showed.
class LiveMainLatestTableViewCellDelegate {
public:
    virtual ~LiveMainLatestTableViewCellDelegate() = default;
    // The indexes are those last stored in the cell, and the title is what tells the listener
    // which action the button stood for at the tap.
    virtual void buttonActionWithSection(std::int64_t section, std::int64_t row,
                                         const std::string& title) = 0;
};

// A latest live of the live home: picture, status (countdown or stage), title, lecturer, product line
// and the stage button.
class LiveMainLatestTableViewCell : public ui::TableViewCell {
public:
    // A table has to look up reusable rows under this same text, which the constructor gives to
    // the base class.
    static constexpr const char* kReuseIdentifier = "LivingLatestCell";

    LiveMainLatestTableViewCell();
    std::string className() const override { return "LiveMainLatestTableViewCell"; }

    std::int64_t section() const { return m_section; }
    // A reused cell keeps its old section and row, so both need setting each time it is filled;
    // otherwise a tap reports the live it showed before.
    void setSection(std::int64_t section) { m_section = section; }
    std::int64_t row() const { return m_row; }
    void setRow(std::int64_t row) { m_row = row; }
    // Null once the delegate has been destroyed, even if one was set.
    std::shared_ptr<LiveMainLatestTableViewCellDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<LiveMainLatestTableViewCellDelegate>& delegate) {
        m_delegate = delegate;
    }

    const std::shared_ptr<ui::View>& livingView() const { return m_livingView; }
    const std::shared_ptr<ui::ImageView>& livingImage() const { return m_livingImage; }
    const std::shared_ptr<ui::Label>& liveLatesTime() const { return m_liveLatesTime; }
    const std::shared_ptr<ui::Label>& liveTitle() const { return m_liveTitle; }
    // The fixed caption "讲师:"; the lecturer's own name goes into teacherName(). classType() and
    // classTypeName() are split in the same way.
    const std::shared_ptr<ui::Label>& teacher() const { return m_teacher; }
    const std::shared_ptr<ui::Label>& teacherName() const { return m_teacherName; }
    const std::shared_ptr<ui::Label>& classType() const { return m_classType; }
    const std::shared_ptr<ui::Label>& classTypeName() const { return m_classTypeName; }
    const std::shared_ptr<ui::Button>& livingBtn() const { return m_livingBtn; }

    void liveButtonAction();

private:
    std::int64_t m_section = 0;
    std::int64_t m_row = 0;
    // Weak, so that a cell never keeps its listener alive, nor forms an ownership cycle with a
    // listener that owns the table.
    std::weak_ptr<LiveMainLatestTableViewCellDelegate> m_delegate;
    std::shared_ptr<ui::View> m_livingView;
    std::shared_ptr<ui::ImageView> m_livingImage;
    std::shared_ptr<ui::Label> m_liveLatesTime;
    std::shared_ptr<ui::Label> m_liveTitle;
    std::shared_ptr<ui::Label> m_teacher;
    std::shared_ptr<ui::Label> m_teacherName;
    // Has no accessor, as its frame and colour are fixed in the constructor.
    std::shared_ptr<ui::View> m_separator;
    std::shared_ptr<ui::Label> m_classType;
    std::shared_ptr<ui::Label> m_classTypeName;
    std::shared_ptr<ui::Button> m_livingBtn;
};
