/*
 * Describes a control whose look depends on its state: titles, colours and images sit in maps
 * keyed by state, and the getters for the current look pick from them by the control's present
 * state. No result is cached, so a state change or a setter shows up in the next read. The inner
 * label carries the title's font and layout, not its text, which setTitle() keeps in a map.
 */
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <map>

namespace ui {

// A button with a title, title colour, image and background image per state. A state without its own
// value shows the normal state's (selected-and-highlighted falls back to selected first).
class Button : public Control {
public:
    enum class Type { Custom, System };

    // The type sets the title's font size, 15 for System and 18 for Custom, and the title colour
    // used when none is set.
    explicit Button(Type type = Type::Custom);
    explicit Button(Rect frame, Type type = Type::Custom);
    static std::shared_ptr<Button> make(Type type = Type::Custom) { return std::make_shared<Button>(type); }
    std::string className() const override { return "Button"; }

    Type buttonType() const { return m_type; }

    void setTitle(const std::string& title, ControlState state = ControlState::Normal);
    void setTitleColor(Color color, ControlState state = ControlState::Normal);
    void setImage(ImagePtr image, ControlState state = ControlState::Normal);
    void setBackgroundImage(ImagePtr image, ControlState state = ControlState::Normal);

    // When neither the state nor those it falls back to have a value, these return an empty title,
    // the type's own colour or a null image.
    std::string titleForState(ControlState state) const;
    Color titleColorForState(ControlState state) const;
    ImagePtr imageForState(ControlState state) const;
    ImagePtr backgroundImageForState(ControlState state) const;

    // What the button shows in its current state.
    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    ImagePtr currentImage() const { return imageForState(state()); }
    ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The label that draws the title: its font, alignment and lines are the title's.
    Label& titleLabel() { return *m_titleLabel; }
    const Label& titleLabel() const { return *m_titleLabel; }
    Font font() const { return m_titleLabel->font(); }
    void setFont(Font font) { m_titleLabel->setFont(std::move(font)); }

    // Where the title and image sit across the button.
    enum class HorizontalAlignment { Center, Left, Right };
    HorizontalAlignment contentHorizontalAlignment() const { return m_horizontalAlignment; }
    void setContentHorizontalAlignment(HorizontalAlignment alignment) { m_horizontalAlignment = alignment; }

    // Content insets add to the size from sizeThatFits(); the title and image insets below do not.
    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(EdgeInsets insets) { m_contentInsets = insets; }
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(EdgeInsets insets) { m_titleInsets = insets; }
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(EdgeInsets insets) { m_imageInsets = insets; }
    bool adjustsImageWhenHighlighted() const { return m_adjustsImageWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsImageWhenHighlighted = adjusts; }
    // Title colour of a System button that has none set; a Custom button uses white instead.
    Color tintColor() const { return m_tintColor; }
    void setTintColor(Color color) { m_tintColor = color; }

    std::string visibleText() const override { return currentTitle(); }
    Size sizeThatFits(Size size) const override;

private:
    template <class T> static const T* lookup(const std::map<unsigned, T>& values, ControlState state);

    Type m_type;
    // Keys are the numeric ControlState, which may combine several bits, so each combination can
    // have its own entry.
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, ImagePtr> m_images;
    std::map<unsigned, ImagePtr> m_backgroundImages;
    // Created in the constructor and never replaced, so titleLabel() can dereference it without a
    // check.
    std::shared_ptr<Label> m_titleLabel;
    EdgeInsets m_contentInsets;
    EdgeInsets m_titleInsets;
    EdgeInsets m_imageInsets;
    bool m_adjustsImageWhenHighlighted = true;
    Color m_tintColor = Color::systemBlue();
    HorizontalAlignment m_horizontalAlignment = HorizontalAlignment::Center;
};

using ButtonPtr = std::shared_ptr<Button>;

} // namespace ui
