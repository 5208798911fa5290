/*
 * Picks the highlighted image only while the view is highlighted and has one, else the plain
 * image.
 */
#include "platform/ui/ImageView.h"

namespace ui {

std::string ImageView::imageName() const {
    const ImagePtr& shown = m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
    return shown ? shown->name() : std::string();
}

} // namespace ui
