/*
 * Shows wheels of rows as ordinary subviews that are thrown away and built again on every change.
 * A reload runs readCounts, which caches the row counts and corrects the selections, and then
 * rebuild, which creates only the rows in sight. A tap goes from tapAt to turnTo, which selects
 * through selectRow and then tells the delegate. m_counts and m_selected have one entry per wheel
 * and are resized together, so an index checked against one fits the other.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Rows further from the middle fade, as on a turning wheel.
double fadeFor(int distance) {
    switch (distance) {
    case 0:
        return 1;
    case 1:
        return 0.6;
    case 2:
        return 0.35;
    default:
        return 0.2;
    }
}

} // namespace

void PickerView::setDataSource(const std::shared_ptr<PickerViewDataSource>& source) {
    m_dataSource = source;
    reloadAllComponents();
}

void PickerView::setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate) {
    m_delegate = delegate;
    reloadAllComponents();
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    m_showsSelectionIndicator = shows;
}

int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    // Answered from the count cached at the last reload; the data source is not asked again.
    return m_counts[static_cast<std::size_t>(component)];
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return m_selected[static_cast<std::size_t>(component)];
}

void PickerView::readCounts() {
    auto source = m_dataSource.lock();
    const int components = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
    m_counts.assign(static_cast<std::size_t>(components), 0);
    // Existing wheels keep their selection and new ones start at row 0, whereas the counts are all
    // read afresh.
    m_selected.resize(static_cast<std::size_t>(components), 0);
    for (int c = 0; c < components; ++c) {
        const auto i = static_cast<std::size_t>(c);
        m_counts[i] = std::max(0, source->numberOfRowsInComponent(*this, c));
        // A selection of 7 becomes 4 when only 5 rows remain. An empty wheel holds -1, which the
        // clamp turns into row 0 once rows arrive.
        m_selected[i] = m_counts[i] == 0 ? -1 : std::clamp(m_selected[i], 0, m_counts[i] - 1);
    }
}

void PickerView::reloadAllComponents() {
    readCounts();
    rebuild();
}

void PickerView::selectRow(int row, int component, bool) {
    if (component < 0 || component >= numberOfComponents()) return;
    const auto i = static_cast<std::size_t>(component);
    m_selected[i] = m_counts[i] == 0 ? -1 : std::clamp(row, 0, m_counts[i] - 1);
    rebuild();
}

bool PickerView::turnTo(int row, int component) {
    // The count is also 0 for a wheel that does not exist, so this covers a bad component too.
    if (numberOfRowsInComponent(component) == 0) return false;
    selectRow(row, component);
    // The delegate gets the row after clamping: a turn to 9 in a wheel of 5 rows reports 4.
    if (auto delegate = m_delegate.lock())
        delegate->didSelectRow(*this, selectedRowInComponent(component), component);
    return true;
}

double PickerView::rowHeight(int component) const {
    auto delegate = m_delegate.lock();
    const double height =
        delegate ? delegate->rowHeightForComponent(const_cast<PickerView&>(*this), component) : 32;
    // A height of 0 or less falls back to 32, because rebuild and tapAt divide by the result.
    return height > 0 ? height : 32;
}

// The component must be a valid index, as the widths are read without a check; the callers loop
// over existing wheels. In a picker 320 wide, two wheels of 100 total 200, so they start at x 60
// and 160. With negative widths each gets 160 and they start at 0 and 160.
Rect PickerView::componentRect(int component) const {
    auto delegate = m_delegate.lock();
    const int count = numberOfComponents();
    std::vector<double> widths;
    double total = 0;
    for (int c = 0; c < count; ++c) {
        double width = delegate ? delegate->widthForComponent(const_cast<PickerView&>(*this), c) : -1;
        if (width < 0) width = bounds().width() / count;
        widths.push_back(width);
        total += width;
    }
    // The wheels stand together in the middle.
    double x = (bounds().width() - total) / 2;
    for (int c = 0; c < component; ++c)
        x += widths[static_cast<std::size_t>(c)];
    return {x, 0, widths[static_cast<std::size_t>(component)], bounds().height()};
}

void PickerView::rebuild() {
    for (const auto& shown : m_shown)
        shown.view->removeFromSuperview();
    m_shown.clear();
    for (const auto& line : m_indicators)
        line->removeFromSuperview();
    m_indicators.clear();

    auto delegate = m_delegate.lock();
    for (int c = 0; c < numberOfComponents(); ++c) {
        const int selected = selectedRowInComponent(c);
        if (selected < 0) continue;
        const Rect column = componentRect(c);
        const double height = rowHeight(c);
        // The top of the selected row. In a picker 216 high with rows of 32 it is (216 - 32) / 2 =
        // 92.
        const double middle = (bounds().height() - height) / 2;
        // Rounded up so that partly visible rows are included: 92 / 32 gives 3. With row 5 of 20
        // selected, rows 2 to 8 are built, and row 2 starts at 92 - 96 = -4.
        const int reach = static_cast<int>(std::ceil(middle / height));
        const int first = std::max(0, selected - reach);
        const int last = std::min(numberOfRowsInComponent(c) - 1, selected + reach);
        for (int row = first; row <= last; ++row) {
            std::shared_ptr<View> view = delegate ? delegate->viewForRow(*this, row, c) : nullptr;
            // Without a view from the delegate the row gets a label, which stays empty when there
            // is no delegate at all.
            if (!view) {
                auto label = std::make_shared<Label>();
                label->setFont(Font::system(20));
                label->setTextAlignment(TextAlignment::Center);
                label->setText(delegate ? delegate->titleForRow(*this, row, c) : std::string());
                view = label;
            }
            view->setFrame({column.x(), middle + (row - selected) * height, column.width(), height});
            view->setAlpha(fadeFor(std::abs(row - selected)));
            addSubview(view);
            m_shown.push_back({row, c, view});
        }
    }
    // The lines take their position from the row height of wheel 0, so there must be at least one
    // wheel. They are added after the rows and therefore lie over them.
    if (numberOfComponents() == 0) return;
    const double height = rowHeight(0);
    const double middle = (bounds().height() - height) / 2;
    // For rows of 32 in a height of 216 the lines sit at 92 and 123.5, both inside the selected
    // row.
    for (double y : {middle, middle + height - 0.5}) {
        auto line = std::make_shared<View>(Rect(0, y, bounds().width(), 0.5));
        line->setBackgroundColor(Color::rgb(200, 199, 204));
        line->setUserInteractionEnabled(false);
        addSubview(line);
        m_indicators.push_back(line);
    }
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) const {
    for (const auto& shown : m_shown)
        if (shown.row == row && shown.component == component) return shown.view;
    return nullptr;
}

bool PickerView::tapAt(Point point) {
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Rect column = componentRect(c);
        // The right edge is excluded, so a point on the border of two touching wheels belongs to
        // the right one only.
        if (point.x < column.x() || point.x >= column.maxX() || selectedRowInComponent(c) < 0) continue;
        const double height = rowHeight(c);
        const double middle = (bounds().height() - height) / 2;
        // Rounding down matters above the middle: with the middle at 92 and rows of 32, a tap at y
        // 80 gives -0.375 and so -1, where a plain cast would give 0, the selected row.
        const int offset = static_cast<int>(std::floor((point.y - middle) / height));
        const int row = selectedRowInComponent(c) + offset;
        if (offset == 0 || row < 0 || row >= numberOfRowsInComponent(c)) return false;
        return turnTo(row, c);
    }
    return false;
}

void PickerView::layoutSubviews() {
    // Row positions and the number of rows in sight depend on the bounds, so a layout pass builds
    // them again.
    rebuild();
}

} // namespace ui
