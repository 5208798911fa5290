#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) { return 1; }
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // Below 0: the components share the width.
    virtual double widthForComponent(PickerView&, int component) { return -1; }
    virtual double rowHeightForComponent(PickerView&, int component) { return 32; }
    // The row's own view; none to show titleForRow in the wheel's label.
    virtual std::shared_ptr<View> viewForRow(PickerView&, int row, int component) { return nullptr; }
    virtual std::string titleForRow(PickerView&, int row, int component) { return {}; }
    // A person turned the wheel to row (never for selectRow).
    virtual void didSelectRow(PickerView&, int row, int component) {}
};

// Wheels of rows side by side, the selected row of each in the middle with its neighbours above and
// below. The rows come from the data source, their views or titles from the delegate; both are held
// weakly. A wheel without rows selects nothing (-1).
class PickerView : public View {
public:
    PickerView() { setClipsToBounds(true); }
    explicit PickerView(Rect frame) : View(frame) { setClipsToBounds(true); }
    std::string className() const override { return "PickerView"; }

    void setDataSource(const std::shared_ptr<PickerViewDataSource>& source);
    void setDelegate(const std::shared_ptr<PickerViewDelegate>& delegate);
    // Kept as set: as on the platform since its seventh version, the lines that frame the selected row
    // are drawn whatever the flag says.
    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool shows);

    int numberOfComponents() const { return static_cast<int>(m_selected.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 when the wheel has no rows (or there is no such wheel).
    int selectedRowInComponent(int component) const;
    // Asks the data source and the delegate again; selections are kept where the rows still exist.
    void reloadAllComponents();
    // Turns a wheel to a row without telling the delegate; a row out of range is clamped.
    void selectRow(int row, int component, bool animated = false);
    // A person's turn of a wheel to a row: selects it (clamped) and tells the delegate. False when the
    // wheel has no rows.
    bool turnTo(int row, int component = 0);

    // The view shown for a row while it is in sight, else none.
    std::shared_ptr<View> viewForRow(int row, int component) const;
    // A tap on a row above or below the middle turns its wheel there.
    bool isTappable() const override { return true; }
    bool tap() override { return false; }
    bool tapAt(Point point) override;

    void layoutSubviews() override;

private:
    struct Shown {
        int row;
        int component;
        std::shared_ptr<View> view;
    };
    Rect componentRect(int component) const;
    double rowHeight(int component) const;
    void readCounts();
    void rebuild();

    std::weak_ptr<PickerViewDataSource> m_dataSource;
    std::weak_ptr<PickerViewDelegate> m_delegate;
    bool m_showsSelectionIndicator = false;
    std::vector<int> m_counts;
    std::vector<int> m_selected;
    std::vector<Shown> m_shown;
    std::vector<std::shared_ptr<View>> m_indicators;
};

} // namespace ui
