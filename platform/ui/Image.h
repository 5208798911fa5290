#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// An image. Most images of the application are only names ("arrow@2x.png"): the name is what tests and
// the outline see. A picture from the network is named after its address and carries the bytes that
// came (PNG, JPEG or GIF), which the application never decodes but whoever holds the image keeps: a
// screen that shows it can always be drawn again without asking the host. An image may also hold
// decoded pixels (RGBA, row by row), e.g. a picture drawn or scaled by the application.
class Image {
public:
    // How the image is drawn in a tinted place (a tab bar): tinted by default, or in its own colours.
    enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

    // An image named like a bundle resource. An unknown name still gives an image that carries the
    // name; an empty name gives nothing.
    static std::shared_ptr<Image> named(const std::string& name);
    // A picture named after where its encoded bytes came from, carrying them.
    static std::shared_ptr<Image> encoded(const std::string& name, std::shared_ptr<const std::string> bytes);
    // An image of decoded pixels (width x height, RGBA bytes); nothing when the sizes do not match.
    static std::shared_ptr<Image> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             double scale = 1);
    // An image of the given point size without pixels (e.g. a drawn or scaled picture).
    static std::shared_ptr<Image> blank(Size size, std::string name = {});

    const std::string& name() const { return m_name; }
    // Size in points. A named image whose size is unknown measures 0 x 0 until sizes are registered.
    Size size() const { return m_size; }
    double scale() const { return m_scale; }
    bool hasPixels() const { return !m_pixels.empty(); }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // The encoded bytes of a picture made by encoded(); nothing for other images.
    const std::shared_ptr<const std::string>& encodedBytes() const { return m_encoded; }

    RenderingMode renderingMode() const { return m_renderingMode; }
    // What a renderer made of the pixels to draw them, kept with them so that a picture drawn at every
    // frame is converted once; nothing until it is first drawn. The pixels never change after the image
    // is made, so neither does what was made of them. Drawing runs on the main thread only.
    const std::shared_ptr<void>& drawable() const { return m_drawable; }
    void setDrawable(std::shared_ptr<void> drawable) const { m_drawable = std::move(drawable); }
    // A copy drawn with the given mode (the original stays as it is).
    std::shared_ptr<Image> withRenderingMode(RenderingMode mode) const;

    // Known point sizes of named images (a resource catalogue fills them; tests may too).
    static void registerSize(const std::string& name, Size size);
    static void clearRegisteredSizes();

    Image() = default;

private:
    std::string m_name;
    Size m_size;
    double m_scale = 1;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    std::vector<std::uint8_t> m_pixels;
    std::shared_ptr<const std::string> m_encoded;
    RenderingMode m_renderingMode = RenderingMode::Automatic;
    mutable std::shared_ptr<void> m_drawable;
};

using ImagePtr = std::shared_ptr<Image>;

} // namespace ui
