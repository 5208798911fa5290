/*
 * Tracks the prompts on show and carries an answer from the center to the prompt's delegate hooks.
 * Showing a prompt registers it with the shared center; answering through the center picks the top
 * prompt, checks the index and dismisses it. Dismissal unregisters the prompt before its hooks
 * run.
 */
#include "platform/ui/AlertCenter.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace ui {

AlertCenter& AlertCenter::shared() {
    static AlertCenter center;
    return center;
}

void AlertCenter::add(const PromptPtr& prompt) {
    // Showing a prompt that is already up adds neither a second entry nor a second history record.
    if (std::find(m_prompts.begin(), m_prompts.end(), prompt) != m_prompts.end()) return;
    m_prompts.push_back(prompt);
    m_history.push_back(prompt);
}

void AlertCenter::remove(const Prompt& prompt) {
    auto it = std::find_if(m_prompts.begin(), m_prompts.end(),
                           [&](const PromptPtr& p) { return p.get() == &prompt; });
    if (it != m_prompts.end()) m_prompts.erase(it);
}

bool AlertCenter::answer(int index) {
    auto prompt = top();
    return prompt && prompt->answer(index);
}

bool AlertCenter::answer(const std::string& buttonTitle) {
    auto prompt = top();
    if (!prompt) return false;
    int index = prompt->buttonIndex(buttonTitle);
    if (index < 0) {
        core::log("no button \"" + buttonTitle + "\" on the " + prompt->className());
        return false;
    }
    return prompt->answer(index);
}

void AlertCenter::reset() {
    m_prompts.clear();
    m_history.clear();
}

int Prompt::buttonIndex(const std::string& title) const {
    auto titles = buttonTitles();
    // With duplicate titles the first match wins.
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return static_cast<int>(i);
    return -1;
}

void Prompt::showPrompt() {
    m_visible = true;
    // The prompt must already be owned by a shared_ptr, or shared_from_this throws.
    AlertCenter::shared().add(shared_from_this());
}

bool Prompt::answer(int index) {
    if (!m_visible) return false;
    if (index < 0 || index >= numberOfButtons()) {
        core::log(className() + " has no button at index " + std::to_string(index));
        return false;
    }
    dismissWithClickedButtonIndex(index);
    return true;
}

void Prompt::dismissWithClickedButtonIndex(int index) {
    if (!m_visible) return;
    // The center may hold the last reference, so without this one remove could destroy the prompt
    // before its hooks run.
    auto keep = shared_from_this();
    // Cleared before the hooks, so a hook that dismisses this prompt again returns at once instead
    // of delivering twice.
    m_visible = false;
    AlertCenter::shared().remove(*this);
    deliverClick(index);
    deliverDismiss(index);
}

} // namespace ui
