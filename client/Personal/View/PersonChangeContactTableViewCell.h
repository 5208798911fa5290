/*
 * Declares a cell for entering a new contact value, which exposes its label, field and button for
 * the owning screen to fill and listen to.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

// A row of the mobile and e-mail change: caption, input and the code button.
class PersonChangeContactTableViewCell : public ui::TableViewCell {
public:
    // The constructor passes this to the base class, so a table must ask for the same identifier
    // to get these cells back for reuse.
    static constexpr const char* kReuseIdentifier = "changeContactCell";

    PersonChangeContactTableViewCell();
    std::string className() const override { return "PersonChangeContactTableViewCell"; }

    const std::shared_ptr<ui::Label>& changeName() const { return m_changeName; }
    const std::shared_ptr<ui::TextField>& changeText() const { return m_changeText; }
    const std::shared_ptr<ui::Button>& sendBtn() const { return m_sendBtn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_strip;
    std::shared_ptr<ui::Label> m_changeName;
    std::shared_ptr<ui::TextField> m_changeText;
    std::shared_ptr<ui::Button> m_sendBtn;
};
