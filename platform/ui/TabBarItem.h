/*
 * Holds what a tab shows as plain values; setters notify nobody, and a tab bar button reads the
 * title and images through its shared pointer whenever it is asked.
 */
#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace ui {

// The title and images a screen shows in a tab bar.
class TabBarItem {
public:
    TabBarItem() = default;
    // Both images may be null, so an item can consist of a title alone.
    explicit TabBarItem(std::string title, ImagePtr image = nullptr, ImagePtr selectedImage = nullptr)
        : m_title(std::move(title)), m_image(std::move(image)), m_selectedImage(std::move(selectedImage)) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const ImagePtr& image() const { return m_image; }
    void setImage(ImagePtr image) { m_image = std::move(image); }
    // Null means there is no separate image for the selected state, and the button then shows
    // image() instead.
    const ImagePtr& selectedImage() const { return m_selectedImage; }
    void setSelectedImage(ImagePtr image) { m_selectedImage = std::move(image); }
    const std::string& badgeValue() const { return m_badge; }
    void setBadgeValue(std::string badge) { m_badge = std::move(badge); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    std::string m_title;
    ImagePtr m_image;
    ImagePtr m_selectedImage;
    std::string m_badge;
    int m_tag = 0;
};

} // namespace ui
