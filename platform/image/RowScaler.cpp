/*
 * Resamples a picture one old row at a time. The constructor works out, for each axis, which old
 * pixels feed a new one and by what share; addRow then premultiplies a row, draws it across the
 * new width and adds it to the new rows it touches. The sums are final only after the last old
 * row, when straightPixels can divide the alpha back out. The large sum buffer passes between
 * scalers of one thread through spareResult.
 */
#include "platform/image/RowScaler.h"

#include <algorithm>
#include <cmath>

namespace image::detail {

namespace {

// A buffer kept for the thread's next scaler, and the most it keeps (an avatar's square takes 2 MB).
std::vector<double>& spareResult() {
    thread_local std::vector<double> spare;
    return spare;
}
constexpr std::size_t kMostKept = std::size_t{4} << 20;

} // namespace

RowScaler::RowScaler(int sourceWidth, int sourceHeight, int width, int height)
    : m_sourceWidth(sourceWidth), m_sourceHeight(sourceHeight), m_width(width), m_height(height),
      m_across(contributions(sourceWidth, width)), m_down(contributions(sourceHeight, height)),
      m_row(static_cast<std::size_t>(sourceWidth) * 4), m_wide(static_cast<std::size_t>(width) * 4),
      m_result(std::move(spareResult())) {
    // The spare buffer may still hold an earlier picture's sums, and addRow only adds to it, so
    // every channel must start at zero.
    m_result.assign(static_cast<std::size_t>(width) * height * 4, 0.0);
}

RowScaler::~RowScaler() {
    // The larger buffer wins, so a small picture does not displace a spare that suits bigger ones.
    if (m_result.capacity() * sizeof(double) <= kMostKept && m_result.capacity() > spareResult().capacity())
        spareResult() = std::move(m_result);
}

// A tent filter as wide as one old pixel when growing and as wide as the pixels covered when
// shrinking.
std::vector<RowScaler::Contribution> RowScaler::contributions(int source, int destination) {
    const double ratio = static_cast<double>(source) / destination;
    const double support = std::max(1.0, ratio);
    std::vector<Contribution> out(static_cast<std::size_t>(destination));
    for (int d = 0; d < destination; ++d) {
        // Pixel centres are matched, not corners. Shrinking 4 to 2 gives ratio 2 and, for d = 0,
        // centre 0.5: old pixels 0 to 3 weigh 0.75, 0.75, 0.25 and 0, which end as 3/7, 3/7, 1/7
        // and 0.
        const double centre = (d + 0.5) * ratio - 0.5;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(source - 1, static_cast<int>(std::ceil(centre + support)));
        Contribution& c = out[static_cast<std::size_t>(d)];
        c.first = first;
        double total = 0;
        for (int s = first; s <= last; ++s) {
            const double w = std::max(0.0, 1.0 - std::abs(s - centre) / support);
            c.weights.push_back(w);
            total += w;
        }
        if (total <= 0) { // a new pixel between old ones: take the nearest
            c.weights.assign(c.weights.size(), 0);
            const int nearest = std::clamp(static_cast<int>(std::lround(centre)), first, last);
            c.weights[static_cast<std::size_t>(nearest - first)] = 1;
            total = 1;
        }
        // The shares must sum to 1, also where the tent is cut off at the picture's edge, or
        // brightness would change with the scale and near the borders.
        for (double& w : c.weights)
            w /= total;
    }
    return out;
}

void RowScaler::addRow(const std::uint8_t* rgba) {
    if (m_rowsAdded >= m_sourceHeight) return;
    const int s = m_rowsAdded++;
    for (std::size_t i = 0; i < m_row.size(); i += 4) {
        const double alpha = rgba[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c)
            m_row[i + c] = rgba[i + c] * alpha;
        m_row[i + 3] = rgba[i + 3];
    }
    // Across first, then down: the row adds its share to every new row it contributes to, in the
    // order of the old rows, as a sum over a whole old column would.
    std::fill(m_wide.begin(), m_wide.end(), 0.0);
    for (int x = 0; x < m_width; ++x) {
        const Contribution& c = m_across[static_cast<std::size_t>(x)];
        double* out = &m_wide[static_cast<std::size_t>(x) * 4];
        for (std::size_t k = 0; k < c.weights.size(); ++k) {
            const double* in = &m_row[(c.first + k) * 4];
            for (int ch = 0; ch < 4; ++ch)
                out[ch] += in[ch] * c.weights[k];
        }
    }
    for (int y = m_firstOpenRow; y < m_height; ++y) {
        const Contribution& c = m_down[static_cast<std::size_t>(y)];
        // The first old row never falls as y grows, so no later new row needs this old row either.
        if (c.first > s) break;
        const auto k = static_cast<std::size_t>(s - c.first);
        if (k >= c.weights.size()) continue;
        double* out = &m_result[static_cast<std::size_t>(y) * m_width * 4];
        for (std::size_t i = 0; i < m_wide.size(); ++i)
            out[i] += m_wide[i] * c.weights[k];
    }
    while (m_firstOpenRow < m_height) {
        const Contribution& c = m_down[static_cast<std::size_t>(m_firstOpenRow)];
        // A new row closes once its last weight is used: with first 2 and three weights, that is
        // after old row 4, as 2 + 3 equals s + 1.
        if (c.first + static_cast<int>(c.weights.size()) > s + 1) break;
        ++m_firstOpenRow;
    }
}

std::vector<std::uint8_t> RowScaler::pixels() const {
    return straightPixels(m_result);
}

std::vector<std::uint8_t> straightPixels(const std::vector<double>& premultiplied) {
    std::vector<std::uint8_t> out(premultiplied.size());
    for (std::size_t i = 0; i < premultiplied.size(); i += 4)
        straightPixel(&premultiplied[i], &out[i]);
    return out;
}

void straightPixel(const double* premultiplied, std::uint8_t* rgba) {
    const double alpha = std::clamp(premultiplied[3], 0.0, 255.0);
    rgba[3] = static_cast<std::uint8_t>(std::lround(alpha));
    for (int c = 0; c < 3; ++c) {
        // A fully transparent pixel becomes black instead of dividing by zero. Otherwise a 200 at
        // alpha 128, held as about 100.4, returns as 200.
        const double value = alpha > 0 ? premultiplied[c] * 255.0 / alpha : 0;
        rgba[c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
    }
}

} // namespace image::detail
