#pragma once

#include "platform/ui/Prompt.h"

#include <memory>
#include <vector>

namespace ui {

// The record of shown alerts and action sheets. The prompt a person sees and answers is the one shown
// last; answering it brings back the one beneath. Tests and the shell read and answer prompts here.
class AlertCenter {
public:
    static AlertCenter& shared();

    // Prompts on screen, oldest first.
    const std::vector<PromptPtr>& prompts() const { return m_prompts; }
    PromptPtr top() const { return m_prompts.empty() ? nullptr : m_prompts.back(); }
    bool empty() const { return m_prompts.empty(); }
    // Every prompt ever shown, oldest first (answered ones included).
    const std::vector<PromptPtr>& history() const { return m_history; }
    // Answers the top prompt by index or by button title; false when there is none or no such button.
    bool answer(int index);
    bool answer(const std::string& buttonTitle);
    void reset();

    // Used by prompts.
    void add(const PromptPtr& prompt);
    void remove(const Prompt& prompt);

private:
    std::vector<PromptPtr> m_prompts;
    std::vector<PromptPtr> m_history;
};

} // namespace ui
