#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {

// Something shown over the screens that waits for a person's answer by button: an alert or an action
// sheet. Shown prompts wait in the AlertCenter until answered.
class Prompt : public std::enable_shared_from_this<Prompt> {
public:
    virtual ~Prompt() = default;
    virtual std::string className() const = 0;

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The buttons by index, as the delegate receives the index.
    virtual std::vector<std::string> buttonTitles() const = 0;
    virtual std::string message() const { return {}; }
    int numberOfButtons() const { return static_cast<int>(buttonTitles().size()); }
    // The index of the button with the title, -1 when none.
    int buttonIndex(const std::string& title) const;
    bool isVisible() const { return m_visible; }

    // Answers the prompt with a button, as a tap on it: the prompt goes away and its delegate hears of
    // the button. An index out of range is refused (logged) and leaves the prompt up.
    bool answer(int index);
    // Dismisses the prompt in code, telling the delegate as for a tap.
    void dismissWithClickedButtonIndex(int index);

protected:
    void showPrompt();
    virtual void deliverClick(int index) = 0;
    virtual void deliverDismiss(int index) {}

private:
    friend class AlertCenter;
    std::string m_title;
    int m_tag = 0;
    bool m_visible = false;
};

using PromptPtr = std::shared_ptr<Prompt>;

} // namespace ui
