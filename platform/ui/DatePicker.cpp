/*
 * Shows one date on three picker wheels and keeps the wheels in step with it. Wheels derives the
 * row counts from m_date and hands a person's turn to wheelTurned. From there the new date passes
 * through turnTo and setDate to showDate, which refreshes the rows, and only then do the
 * ValueChanged actions run, so they read the new date.
 */
#include "platform/ui/DatePicker.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

namespace {

enum Component { kYear = 0, kMonth, kDay };

} // namespace

// The wheels' rows: years of the picker's range, twelve months, the days of the shown month.
class DatePicker::Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    explicit Wheels(DatePicker& picker) : m_picker(picker) {}

    int numberOfComponentsInPickerView(PickerView&) override { return 3; }
    int numberOfRowsInComponent(PickerView&, int component) override {
        switch (component) {
        case kYear:
            // Both end years have a row: 2100 - 1900 + 1 = 201.
            return kLastYear - kFirstYear + 1;
        case kMonth:
            return 12;
        default:
            // The day wheel's length follows m_date, so m_date must change before the wheels
            // reload.
            return core::CivilDate::daysInMonth(m_picker.m_date.year, m_picker.m_date.month);
        }
    }
    double widthForComponent(PickerView&, int component) override { return component == kYear ? 100 : 70; }
    double rowHeightForComponent(PickerView&, int) override { return 36; }
    std::string titleForRow(PickerView&, int row, int component) override {
        switch (component) {
        case kYear:
            return std::to_string(kFirstYear + row) + "年";
        case kMonth:
            return std::to_string(row + 1) + "月";
        default:
            return std::to_string(row + 1) + "日";
        }
    }
    void didSelectRow(PickerView&, int row, int component) override { m_picker.wheelTurned(row, component); }

private:
    // The picker owns this object, so it outlives every call.
    DatePicker& m_picker;
};

DatePicker::DatePicker(Rect frame)
    : Control(frame), m_date(core::CivilDate::today()), m_source(std::make_shared<Wheels>(*this)),
      m_wheels(std::make_shared<PickerView>(Rect({0, 0}, frame.size))) {
    m_date.year = std::clamp(m_date.year, kFirstYear, kLastYear);
    m_wheels->setDelegate(m_source);
    m_wheels->setDataSource(m_source);
    addSubview(m_wheels);
    showDate();
}

void DatePicker::setDate(const core::CivilDate& date, bool) {
    m_date = date;
    // Keeps the year's row within 0..200.
    m_date.year = std::clamp(m_date.year, kFirstYear, kLastYear);
    showDate();
}

void DatePicker::turnTo(const core::CivilDate& date) {
    setDate(date);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::showDate() {
    // Reloading comes first so that the day wheel has the shown month's length before its row is
    // selected. Rows count from zero: 2024-03-15 selects rows 124, 2 and 14.
    m_wheels->reloadAllComponents();
    m_wheels->selectRow(m_date.year - kFirstYear, kYear);
    m_wheels->selectRow(m_date.month - 1, kMonth);
    m_wheels->selectRow(m_date.day - 1, kDay);
}

void DatePicker::wheelTurned(int row, int component) {
    // A turn replaces one component of the shown date. With 2024-02-29 shown, year row 123 gives
    // 2023, whose February has 28 days, so the result is 2023-02-28.
    core::CivilDate date = m_date;
    if (component == kYear) date.year = kFirstYear + row;
    if (component == kMonth) date.month = row + 1;
    if (component == kDay) date.day = row + 1;
    // The 31st turned to a shorter month becomes its last day.
    date.day = std::min(date.day, core::CivilDate::daysInMonth(date.year, date.month));
    turnTo(date);
}

bool DatePicker::tapAt(Point point) {
    // The point needs no conversion, as the wheels fill the picker from its origin.
    return m_wheels->tapAt(point);
}

std::shared_ptr<View> DatePicker::hitTest(Point point) {
    // The picker takes the touches of its wheels itself.
    auto hit = Control::hitTest(point);
    return hit ? shared_from_this() : nullptr;
}

void DatePicker::layoutSubviews() {
    m_wheels->setFrame(bounds());
    showDate();
}

} // namespace ui
