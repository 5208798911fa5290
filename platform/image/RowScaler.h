#pragma once

// Part of the picture code of this folder; not for use outside it.

#include <cstdint>
#include <vector>

namespace image::detail {

// Draws a picture handed over row by row, top to bottom, into width x height pixels, its aspect not
// kept: shrinking averages the pixels each new one covers, growing interpolates between neighbours.
// It holds the new picture and one row of the old one, so that a picture decoded a row at a time is
// never whole in memory. It works on premultiplied channels, so that averaging does not bleed the
// colour of transparent pixels.
class RowScaler {
public:
    RowScaler(int sourceWidth, int sourceHeight, int width, int height);
    // The new picture's buffer goes back to the thread for the next scaler (up to a few MB), so that a
    // run of pictures does not fault fresh pages in for each.
    ~RowScaler();
    RowScaler(RowScaler&&) = default;
    RowScaler& operator=(RowScaler&&) = default;

    // The next row of the old picture: sourceWidth RGBA pixels. Rows past the last are ignored.
    void addRow(const std::uint8_t* rgba);
    // Whether every row of the old picture was added.
    bool complete() const { return m_rowsAdded == m_sourceHeight; }

    // The new picture, once complete: premultiplied channels, or RGBA.
    const std::vector<double>& premultiplied() const { return m_result; }
    std::vector<std::uint8_t> pixels() const;

private:
    // The weights by which the old pixels along one axis make a new one.
    struct Contribution {
        int first = 0;
        std::vector<double> weights;
    };
    static std::vector<Contribution> contributions(int source, int destination);

    int m_sourceWidth;
    int m_sourceHeight;
    int m_width;
    int m_height;
    std::vector<Contribution> m_across;
    std::vector<Contribution> m_down;
    int m_rowsAdded = 0;
    int m_firstOpenRow = 0;     // new rows above it take nothing more
    std::vector<double> m_row;  // the old row, premultiplied
    std::vector<double> m_wide; // the old row drawn across the new width
    std::vector<double> m_result;
};

// RGBA pixels of premultiplied channels.
std::vector<std::uint8_t> straightPixels(const std::vector<double>& premultiplied);
// One pixel of them: four premultiplied channels into four RGBA bytes.
void straightPixel(const double* premultiplied, std::uint8_t* rgba);

} // namespace image::detail
