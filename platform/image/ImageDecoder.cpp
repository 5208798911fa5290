/*
 * Tells PNG from JPEG by the leading bytes and has the shared codecs either decode the picture
 * whole or stream its rows. For the centred square, a row reader crops each row and feeds a
 * scaler; begin must come before the first row, and the image is taken only after the read
 * succeeds. Unknown bytes are logged and, like unavailable codecs, give nullptr.
 */
#include "platform/image/ImageDecoder.h"

#include "platform/core/Log.h"
#include "platform/image/PictureCodecs.h"
#include "platform/image/RowScaler.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace image {

bool ImageDecoder::isPng(std::string_view bytes) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The length is tested first so that memcmp never reads past a short input; 8 leaves out the
    // literal's terminating zero.
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool ImageDecoder::isJpeg(std::string_view bytes) {
    // Where char is signed, 0xff would read as -1 and never match without the casts.
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
           static_cast<unsigned char>(bytes[1]) == 0xd8 && static_cast<unsigned char>(bytes[2]) == 0xff;
}

ui::ImagePtr ImageDecoder::decode(std::string_view bytes, double scale) {
    if (scale <= 0) scale = 1;
    if (isPng(bytes) || isJpeg(bytes)) {
        PictureCodecs* codecs = PictureCodecs::shared();
        if (!codecs) return nullptr;
        return isPng(bytes) ? codecs->decodePng(bytes, scale) : codecs->decodeJpeg(bytes, scale);
    }
    core::log("picture: neither PNG nor JPEG (" + std::to_string(bytes.size()) + " bytes)");
    return nullptr;
}

namespace {

// Draws the rows of the centred square into the new picture as they come.
class CentredSquare final : public RowReader {
public:
    explicit CentredSquare(int side) : m_side(side) {}
    bool begin(int width, int height) override {
        m_square = std::min(width, height);
        // A 400 x 301 picture gives a square of 301 with left 49 and top 0; the odd spare column
        // falls on the right.
        m_left = (width - m_square) / 2;
        m_top = (height - m_square) / 2;
        m_scaler.emplace(m_square, m_square, m_side, m_side);
        return true;
    }
    void row(int y, const std::uint8_t* rgba) override {
        // Rows above and below the square are dropped; four bytes per pixel are skipped to reach
        // its left edge.
        if (y >= m_top && y < m_top + m_square) m_scaler->addRow(rgba + static_cast<std::size_t>(m_left) * 4);
    }
    ui::ImagePtr image() const {
        // A scaler still short of rows gives nothing rather than a partial picture.
        if (!m_scaler || !m_scaler->complete()) return nullptr;
        return ui::Image::fromPixels(m_side, m_side, m_scaler->pixels());
    }

private:
    int m_side;
    int m_square = 0;
    int m_left = 0;
    int m_top = 0;
    std::optional<detail::RowScaler> m_scaler;
};

} // namespace

ui::ImagePtr ImageDecoder::decodeCentredSquare(std::string_view bytes, int side) {
    if (side < 1) return nullptr;
    if (!isPng(bytes) && !isJpeg(bytes)) {
        core::log("picture: neither PNG nor JPEG (" + std::to_string(bytes.size()) + " bytes)");
        return nullptr;
    }
    PictureCodecs* codecs = PictureCodecs::shared();
    if (!codecs) return nullptr;
    CentredSquare square(side);
    const bool read = isPng(bytes) ? codecs->readPngRows(bytes, square) : codecs->readJpegRows(bytes, square);
    return read ? square.image() : nullptr;
}

} // namespace image
