#pragma once

#include "platform/core/Value.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TextInput;

// The on-screen keyboard stand-in. It follows the first responder: when a text input becomes first
// responder the keyboard posts "KeyboardWillShow" (then "KeyboardDidShow") with the keyboard's frame
// in its user info, after the input's begin-editing; when the last input resigns it posts
// "KeyboardWillHide" and "KeyboardDidHide". Notifications go to the default notification centre
// (or to a notifier function set in its place) and are kept in a record. While it is up the renderer
// draws it in its frame, with the keys of its language and of the input's keyboard type; typing
// reaches the input through typeText, never through the keys drawn.
class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr const char* kWillShow = "KeyboardWillShow";
    static constexpr const char* kDidShow = "KeyboardDidShow";
    static constexpr const char* kWillHide = "KeyboardWillHide";
    static constexpr const char* kDidHide = "KeyboardDidHide";
    // User-info keys: the keyboard's end frame (an object with x, y, width, height) and its height.
    static constexpr const char* kFrameEndKey = "KeyboardFrameEnd";
    static constexpr const char* kHeightKey = "KeyboardHeight";
    static constexpr const char* kAnimationDurationKey = "KeyboardAnimationDuration";

    using Notifier = std::function<void(const std::string& name, const core::Value& userInfo)>;

    static Keyboard& shared();

    bool isVisible() const { return m_visible; }
    double height() const { return kHeight; }
    // Where the keyboard lies while it is up, the end frame its notifications announce: across the
    // bottom of the screen, its height high.
    static Rect frame();
    // The input being edited, if any.
    std::shared_ptr<TextInput> firstResponder() const { return m_firstResponder.lock(); }

    // The primary language of the active keyboard ("en-US" until set; "zh-Hans" and "ja-JP" are the
    // keyboards that compose text before committing it).
    const std::string& primaryLanguage() const { return m_primaryLanguage; }
    void setPrimaryLanguage(std::string language) { m_primaryLanguage = std::move(language); }

    void setNotifier(Notifier notifier) { m_notifier = std::move(notifier); }
    // Names of the notifications posted so far, oldest first.
    const std::vector<std::string>& posted() const { return m_posted; }
    void reset();

    // Used by text inputs.
    void inputDidBegin(const std::shared_ptr<TextInput>& input);
    void inputDidEnd(const TextInput& input);

private:
    void post(const char* name);

    bool m_visible = false;
    std::weak_ptr<TextInput> m_firstResponder;
    Notifier m_notifier;
    std::vector<std::string> m_posted;
    std::string m_primaryLanguage = kDefaultLanguage;

public:
    static constexpr const char* kDefaultLanguage = "en-US";
};

} // namespace ui
