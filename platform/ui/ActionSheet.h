/*
 * Declares a prompt whose buttons are told apart by index alone: the titles fix the order, and an
 * answer reaches the delegate as a click and then a dismissal with the same index.
 */
#pragma once

#include "platform/ui/Prompt.h"

#include <memory>

namespace ui {

class ActionSheet;
class View;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    // Both callbacks do nothing by default, so a delegate overrides just those it needs.
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int index) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, int index) {}
};

// A sheet of choices: the destructive button first (when there is one), then the others in order,
// the cancel button last. Its delegate is held weakly.
class ActionSheet : public Prompt {
public:
    ActionSheet(std::string title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                std::string cancelButtonTitle, std::string destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    std::string className() const override { return "ActionSheet"; }

    std::vector<std::string> buttonTitles() const override;
    // Relies on buttonTitles putting cancel last; -1 means there is no such button, so a
    // delegate's valid index never equals it.
    int cancelButtonIndex() const { return m_cancel.empty() ? -1 : numberOfButtons() - 1; }
    int destructiveButtonIndex() const { return m_destructive.empty() ? -1 : 0; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ActionSheetDelegate>& delegate) { m_delegate = delegate; }

    // The view is not used: the sheet is shown through the shared prompt path.
    void showInView(const std::shared_ptr<View>& view) { showPrompt(); }

protected:
    void deliverClick(int index) override;
    void deliverDismiss(int index) override;

private:
    std::string m_cancel;
    std::string m_destructive;
    std::vector<std::string> m_others;
    std::weak_ptr<ActionSheetDelegate> m_delegate;
};

} // namespace ui
