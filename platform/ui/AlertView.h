/*
 * Ties an alert's text and buttons to the prompt machinery and to a delegate it does not own. The
 * overrides give the base class the message and button titles, and deliverClick() and
 * deliverDismiss() forward an answer to the delegate with the button's index. Later buttons are
 * appended, so indexes already handed out stay valid.
 */
#pragma once

#include "platform/ui/Prompt.h"

#include <memory>

namespace ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // Both calls do nothing by default, so a delegate overrides just the ones it needs.
    virtual void alertViewClickedButtonAtIndex(AlertView&, int index) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int index) {}
};

// An alert: title, message and buttons (the cancel button first, at index 0, then the others in
// order), a tag and a delegate held weakly. show() puts it on screen (in the AlertCenter).
class AlertView : public Prompt {
public:
    AlertView(std::string title, std::string message, const std::shared_ptr<AlertViewDelegate>& delegate,
              std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    static std::shared_ptr<AlertView> make(std::string title, std::string message,
                                           const std::shared_ptr<AlertViewDelegate>& delegate,
                                           std::string cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles = {}) {
        return std::make_shared<AlertView>(std::move(title), std::move(message), delegate,
                                           std::move(cancelButtonTitle), std::move(otherButtonTitles));
    }
    std::string className() const override { return "AlertView"; }

    std::string message() const override { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }
    std::vector<std::string> buttonTitles() const override;
    // The cancel button's index, -1 without one.
    int cancelButtonIndex() const { return m_cancel.empty() ? -1 : 0; }
    int addButtonWithTitle(const std::string& title);
    // Null once the delegate is gone or when none was set, so test the result and hold it for the
    // length of a call.
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<AlertViewDelegate>& delegate) { m_delegate = delegate; }

    void show() { showPrompt(); }

protected:
    void deliverClick(int index) override;
    void deliverDismiss(int index) override;

private:
    std::string m_message;
    // An empty title means there is no cancel button, and the others then start at index 0.
    std::string m_cancel;
    std::vector<std::string> m_others;
    std::weak_ptr<AlertViewDelegate> m_delegate;
};

using AlertViewPtr = std::shared_ptr<AlertView>;

} // namespace ui
