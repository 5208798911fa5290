/*
 * Keeps a plain and a highlighted image, with the state that chooses between them. Sizes come from
 * the plain image alone, so highlighting does not change what the view measures.
 */
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

// Shows an image. Image views take no touches by default.
class ImageView : public View {
public:
    ImageView() { setUserInteractionEnabled(false); }
    explicit ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
    explicit ImageView(ImagePtr image) : m_image(std::move(image)) {
        setUserInteractionEnabled(false);
        // Tests the member, since the parameter has been moved from. The frame takes the image's
        // size at the origin; without an image it is left alone.
        if (m_image) setFrame({{0, 0}, m_image->size()});
    }
    std::string className() const override { return "ImageView"; }

    const ImagePtr& image() const { return m_image; }
    // Leaves the frame as it is, unlike construction from an image.
    void setImage(ImagePtr image) { m_image = std::move(image); }
    const ImagePtr& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(ImagePtr image) { m_highlightedImage = std::move(image); }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }
    // The name of the image shown now ("" when none).
    std::string imageName() const;

    // The size offered is ignored: the answer is the image's own size, or zero without one.
    Size sizeThatFits(Size size) const override { return m_image ? m_image->size() : Size{}; }

private:
    ImagePtr m_image;
    ImagePtr m_highlightedImage;
    bool m_highlighted = false;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
};

} // namespace ui
