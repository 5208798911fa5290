#pragma once

#include "platform/core/CivilDate.h"
#include "platform/ui/Control.h"
#include "platform/ui/PickerView.h"

#include <memory>

namespace ui {

enum class DatePickerMode { Date };

// A date on three wheels: year, month and day. It starts on today (the main loop's clock, the
// configured time zone). A person's turn of a wheel sends value-changed; setDate does not.
class DatePicker : public Control {
public:
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2100;

    DatePicker() : DatePicker(Rect()) {}
    explicit DatePicker(Rect frame);
    std::string className() const override { return "DatePicker"; }

    DatePickerMode datePickerMode() const { return m_mode; }
    void setDatePickerMode(DatePickerMode mode) { m_mode = mode; }
    const core::CivilDate& date() const { return m_date; }
    // Shows date without sending anything; a year beyond the wheel is brought inside it.
    void setDate(const core::CivilDate& date, bool animated = false);
    // A person turning the wheels to date: shows it and sends value-changed.
    void turnTo(const core::CivilDate& date);
    // The three wheels, for taps and shots.
    const std::shared_ptr<PickerView>& wheels() const { return m_wheels; }

    bool tap() override { return false; }
    bool tapAt(Point point) override;
    std::shared_ptr<View> hitTest(Point point) override;
    void layoutSubviews() override;

private:
    class Wheels;
    void showDate();
    void wheelTurned(int row, int component);

    DatePickerMode m_mode = DatePickerMode::Date;
    core::CivilDate m_date;
    std::shared_ptr<Wheels> m_source;
    std::shared_ptr<PickerView> m_wheels;
};

} // namespace ui
