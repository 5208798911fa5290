/*
 * Holds pictures as 32-bit pixels with alpha in the top byte and colours premultiplied by it, the
 * layout of cairo's ARGB32. Encoding undoes the premultiplication and passes straight RGBA to the
 * image encoder; decoding lets cairo paint the PNG into a bitmap's own memory. compareBitmaps then
 * measures two pictures channel by channel.
 */
#include "platform/render/Bitmap.h"

#include "platform/core/FileUtil.h"
#include "platform/image/ImageEncoder.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace render {

namespace {

struct Reader {
    std::string_view bytes;
    std::size_t position = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<Reader*>(closure);
    // Subtracting from the size keeps the test free of overflow, as position never passes the end.
    // A short read fails as a whole and copies nothing.
    if (reader->bytes.size() - reader->position < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

Bitmap::Bitmap(int width, int height) {
    if (width < 1 || height < 1) return;
    m_width = width;
    m_height = height;
    // Widened before multiplying, since 50000 by 50000 would overflow an int. Zero pixels are
    // fully transparent.
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

std::string Bitmap::encodePng() const {
    if (empty()) return {};
    // Straight RGBA, rounded as cairo's own PNG writer rounds, so that a picture reads back as it did.
    std::vector<std::uint8_t> rgba(m_pixels.size() * 4);
    std::uint8_t* out = rgba.data();
    for (const std::uint32_t pixel : m_pixels) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0xff) {
            out[0] = static_cast<std::uint8_t>(pixel >> 16);
            out[1] = static_cast<std::uint8_t>(pixel >> 8);
            out[2] = static_cast<std::uint8_t>(pixel);
        } else if (alpha != 0) {
            // Divides the alpha back out, with half of it added to round to nearest: alpha 128 and
            // red 64 give (64 * 255 + 64) / 128 = 128. No channel may exceed its alpha, or the
            // result would not fit a byte.
            for (int c = 0; c < 3; ++c)
                out[c] =
                    static_cast<std::uint8_t>((((pixel >> (16 - 8 * c)) & 0xff) * 255 + alpha / 2) / alpha);
        } else {
            // Full transparency keeps no colour, and dividing by its zero alpha must be avoided.
            out[0] = out[1] = out[2] = 0;
        }
        out[3] = static_cast<std::uint8_t>(alpha);
        out += 4;
    }
    auto picture = ui::Image::fromPixels(m_width, m_height, std::move(rgba));
    return picture ? image::ImageEncoder::encodePng(*picture, image::PngCompression::Fast) : std::string();
}

bool Bitmap::writePng(const std::string& path, std::string* error) const {
    std::string png = encodePng();
    // An empty string stands for an empty bitmap as well as for a failed encoding, so both end
    // here.
    if (png.empty()) {
        if (error) *error = "nothing to write";
        return false;
    }
    // A picture is looked at, not kept as data: a new file is not waited for to reach the disk.
    if (!core::writeFileAtomically(path, png, 0644, core::Durability::FlushedWhenReplacing)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<Bitmap> Bitmap::decodePng(std::string_view bytes) {
    // cairo's reader trusts the header; a PNG signature check keeps arbitrary bytes away from it.
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    Reader reader{bytes};
    auto* source = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    // On failure cairo returns an error surface rather than null, and that too has to be
    // destroyed.
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return std::nullopt;
    }
    // Whatever the PNG's colour type, paint it into ARGB so every picture compares alike.
    Bitmap out(cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
    if (out.empty()) {
        cairo_surface_destroy(source);
        return std::nullopt;
    }
    // The target borrows the pixels of out instead of owning any, so it has to be destroyed while
    // out still exists.
    auto* target =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.data()), CAIRO_FORMAT_ARGB32,
                                            out.width(), out.height(), out.stride());
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishes any pending drawing before the pixels are read directly.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return out;
}

std::optional<Bitmap> Bitmap::readPng(const std::string& path) {
    auto bytes = core::readWholeFile(path);
    if (!bytes) return std::nullopt;
    return decodePng(*bytes);
}

// The tolerance applies to the largest difference in any one channel, alpha included, not to their
// sum. Pixels 0xff102030 and 0xff122530 differ by 2 and 5, so their delta is 5: tolerance 5
// accepts them, 4 counts them.
BitmapDifference compareBitmaps(const Bitmap& a, const Bitmap& b, int tolerance) {
    BitmapDifference result;
    result.sameSize = a.width() == b.width() && a.height() == b.height();
    // With unequal sizes no pixel is compared, so the other fields say nothing and sameSize must
    // be looked at first.
    if (!result.sameSize) return result;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            std::uint32_t p = a.pixel(x, y);
            std::uint32_t q = b.pixel(x, y);
            if (p == q) continue;
            int delta = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                int d =
                    std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff));
                delta = std::max(delta, d);
            }
            // Recorded before the tolerance is applied, so largestDelta can be above zero while
            // differingPixels is 0.
            result.largestDelta = std::max(result.largestDelta, delta);
            if (delta <= tolerance) continue;
            // Rows are scanned from the top and each from the left, so this is the topmost
            // differing pixel, leftmost in its row.
            if (result.differingPixels == 0) {
                result.firstX = x;
                result.firstY = y;
            }
            ++result.differingPixels;
        }
    }
    return result;
}

} // namespace render
