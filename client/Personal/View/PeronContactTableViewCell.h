/*
 * Declares a list cell and the interface through which it tells its owner which row's arrow was
 * tapped. The owner sets the texts, the row, the section and the delegate; the cell hands the two
 * numbers back unchanged.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// Implemented by the owner of the list. The cell keeps only a weak pointer, so the implementer
// must be held by a shared_ptr elsewhere.
class PersonContactTableViewCellDelegate {
public:
    virtual ~PersonContactTableViewCellDelegate() = default;
    virtual void contactSelectWithRow(int row, int section) = 0;
};

// A row of the contact and identity lists: caption, value and an arrow that reports the row.
class PeronContactTableViewCell : public ui::TableViewCell {
public:
    explicit PeronContactTableViewCell(std::string reuseIdentifier = "personContactCell");
    std::string className() const override { return "PeronContactTableViewCell"; }

    const std::shared_ptr<ui::Label>& contactName() const { return m_contactName; }
    const std::shared_ptr<ui::Label>& contactInfo() const { return m_contactInfo; }
    const std::shared_ptr<ui::Button>& contactBtn() const { return m_contactBtn; }
    int row() const { return m_row; }
    // Stored as given, with no range check, and not derived from the table; a stale value would
    // report the wrong row.
    void setRow(int row) { m_row = row; }
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    void setDelegate(const std::shared_ptr<PersonContactTableViewCellDelegate>& delegate) {
        m_delegate = delegate;
    }

    void buttonAction();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_strip;
    std::shared_ptr<ui::Label> m_contactName;
    std::shared_ptr<ui::Label> m_contactInfo;
    std::shared_ptr<ui::Button> m_contactBtn;
    int m_row = 0;
    int m_section = 0;
    // Weak so that a list owner holding its cells and the cells pointing back do not keep each
    // other alive.
    std::weak_ptr<PersonContactTableViewCellDelegate> m_delegate;
};

// The identity list's cells, under their own reuse identifier.
class PersonIDInfoCell : public PeronContactTableViewCell {
public:
    PersonIDInfoCell() : PeronContactTableViewCell("personIDInfoCell") {}
};
