/*
 * Turns wheels of named rows and a date wheel, and checks which row ends up selected, where it is
 * drawn and which changes are reported. A selection set by code is silent, while a turn, by turnTo
 * or by a tap, reaches the delegate or the target. The date tests also move the clock and the time
 * zone the wheel takes its first day from, and a last test covers the parsing of date text.
 */
#include "UiFixture.h"

#include "platform/core/CivilDate.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"

namespace {

// One wheel of named rows that records the turns it is told of.
class Names : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    explicit Names(std::vector<std::string> names) : m_names(std::move(names)) {}
    int numberOfRowsInComponent(ui::PickerView&, int) override { return static_cast<int>(m_names.size()); }
    double rowHeightForComponent(ui::PickerView&, int) override { return 30; }
    // The lookup is checked and throws for a row outside the list, so a picker asking for a row it
    // should have limited fails the test.
    std::string titleForRow(ui::PickerView&, int row, int) override { return m_names.at(row); }
    void didSelectRow(ui::PickerView&, int row, int) override { turns.push_back(m_names.at(row)); }
    CallLog turns;

private:
    std::vector<std::string> m_names;
};

class PickerTest : public UiFixture {};

TEST_F(PickerTest, AWheelShowsItsRowsAroundTheSelectionAndTellsOnlyOfTurns) {
    auto names = std::make_shared<Names>(std::vector<std::string>{"在校学生", "在职人员", "待业", "其他"});
    auto picker = std::make_shared<ui::PickerView>(ui::Rect(0, 0, 320, 150));
    picker->setDelegate(names);
    picker->setDataSource(names);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Row 9 is past the end and becomes the last one, 3; the delegate hears nothing of it.
    picker->selectRow(9, 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_TRUE(names->turns.empty());
    auto middle = std::dynamic_pointer_cast<ui::Label>(picker->viewForRow(3, 0));
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->text(), "其他");
    // The selected row is centred: (150 - 30) / 2 = 60. The row before it sits at 30 and is drawn
    // fainter.
    EXPECT_DOUBLE_EQ(middle->frame().y(), 60);
    EXPECT_LT(picker->viewForRow(2, 0)->alpha(), 1);
    // Two hairlines frame the middle row, though the selection indicator was never asked for.
    EXPECT_FALSE(picker->showsSelectionIndicator());
    int lines = 0;
    for (const auto& view : picker->subviews()) {
        const ui::Rect f = view->frame();
        // Each match adds one. The lower line starts at 89.5 because it is 0.5 high and ends with
        // the row at 90.
        lines += f.height() == 0.5 && f.width() == 320 && (f.y() == 60 || f.y() == 89.5);
    }
    EXPECT_EQ(lines, 2);

    EXPECT_TRUE(picker->turnTo(1));
    // A tap on the row just above the middle turns the wheel there.
    EXPECT_TRUE(picker->tapAt({160, 50}));
    // The point 75 lies in the middle row, 60 to 90, which is already selected, so nothing turns
    // and nothing is recorded.
    EXPECT_FALSE(picker->tapAt({160, 75}));
    EXPECT_EQ(names->turns, (CallLog{"在职人员", "在校学生"}));

    auto empty = std::make_shared<Names>(std::vector<std::string>{});
    picker->setDataSource(empty);
    picker->setDelegate(empty);
    // With no rows there is no selection, which reads as -1 and not as row 0.
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    EXPECT_FALSE(picker->turnTo(0));
    EXPECT_FALSE(picker->viewForRow(0, 0));
}

TEST_F(PickerTest, ADateWheelStartsOnTodayInTheTimeZoneAndSendsOnlyTurns) {
    // The offset is shared by the whole process, so it is kept here and put back before the wheel
    // itself is tested.
    const int zone = core::timeZoneOffset();
    m_clock->set(1767211200); // 2025-12-31 20:00 UTC
    // Eight hours on from 20:00 is 04:00 of the next day, so the same instant gives two different
    // dates.
    core::setTimeZoneOffset(8 * 3600);
    EXPECT_EQ(ui::DatePicker().date().text(), "2026-01-01");
    core::setTimeZoneOffset(0);
    EXPECT_EQ(ui::DatePicker().date().text(), "2025-12-31");
    core::setTimeZoneOffset(zone);

    auto picker = std::make_shared<ui::DatePicker>(ui::Rect(0, 0, 320, 150));
    int changes = 0;
    // The target is added before setDate, so the zero that follows shows that setting a date sends
    // nothing.
    picker->addTarget(
        nullptr, [&](ui::Control&) { ++changes; }, ui::ControlEvent::ValueChanged);
    picker->setDate({1998, 1, 31});
    EXPECT_EQ(changes, 0);
    // The month wheel turned to February: the 31st becomes its last day.
    picker->wheels()->turnTo(1, 1);
    EXPECT_EQ(picker->date().text(), "1998-02-28");
    // Year and day both change here, yet it counts as one change; with the month turn before it
    // that makes two.
    picker->turnTo({2000, 2, 29});
    EXPECT_EQ(picker->date().text(), "2000-02-29");
    EXPECT_EQ(changes, 2);
    // Wheel 2 holds the days, and its length follows the month and year shown: February 2000 has
    // 29.
    EXPECT_EQ(picker->wheels()->numberOfRowsInComponent(2), 29);
}

TEST_F(PickerTest, OnlyADayThatExistsReadsAsADate) {
    // Each pair is the text and what it should read as, with an empty string for no date. The year
    // 1900 is divisible by 100 but not by 400 and so has no 29 February, unlike 2000. Month and
    // day need two digits, and full-width digits are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"1998-03-15", "1998-03-15"},
        {"2000-02-29", "2000-02-29"},
        {"1900-02-29", ""},
        {"1998-13-01", ""},
        {"1998-3-15", ""},
        {"", ""},
        {"1998/03/15", ""},
        {"１９９８-03-15", ""},
    };
    for (const auto& [text, read] : cases) {
        const auto date = core::CivilDate::parse(text);
        EXPECT_EQ(date ? date->text() : "", read) << text;
    }
}

} // namespace
