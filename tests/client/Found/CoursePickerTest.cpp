/*
 * Feeds JSON lists to the three option pickers (class types, areas, area children) and checks the
 * rows they show and the choices they report. Each picker takes the same path: a delegate is set,
 * the parsed array is handed over, the view gets a frame, the table is reloaded and a row is read
 * or tapped. One Recorder serves as delegate to all three and keeps their reports in a single
 * list, so order and repetition are checked along with content. The last test needs neither frame
 * nor delegate, since it looks at an empty picker's size and border.
 */
#include "CourseFixture.h"

#include "client/Found/Controllers/ClassTypeAreaChildTableViewController.h"
#include "client/Found/Controllers/ClassTypeAreaTableViewController.h"
#include "client/Found/Controllers/ClassTypeTableViewController.h"
#include "client/Found/View/ClassTypeTableViewCell.h"

namespace {

// Records every choice a picker reports.
class Recorder : public ClassTypeTableViewControllerDelegate,
                 public ClassTypeAreaTbaleViewControllerDelegate,
                 public ClassTypeAreaChildTableViewControllerDelegate {
public:
    // Shared by all the callbacks; the leading word of each entry tells which one was called, so
    // one comparison covers both origin and order.
    std::vector<std::string> calls;
    void didSelectClassTypeWithTypeID(const std::string& id, const std::string& name) override {
        calls.push_back("type " + id + " " + name);
    }
    void didSelectClassTypeWithArea() override { calls.push_back("area type"); }
    void didSelectClassAreaWtihAreaName(const std::string& name) override { calls.push_back("area " + name); }
    void didselectAreaChildWithChildName(const std::string& name, const std::string& id) override {
        calls.push_back("child " + name + " " + id);
    }
};

// Dereferences the parse result unchecked, so the text passed in must be well-formed JSON.
core::Value parsed(const std::string& json) {
    return *core::Value::parseJson(json);
}

// The picker's view at its frame in a window, so its rows are laid out.
template <class Picker> std::shared_ptr<ClassTypeTableViewCell> row(Picker& picker, int index) {
    // Reloads first so that the row reflects the array set last. The cast gives null when there is
    // no cell or it has another class, hence the ASSERT_TRUE in the loop below.
    picker.tableView()->reloadData();
    return std::dynamic_pointer_cast<ClassTypeTableViewCell>(
        picker.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
}

} // namespace

TEST(CoursePickers, MarksFollowTheServerAndEachTapReportsOnce) {
    auto recorder = std::make_shared<Recorder>();
    auto types = std::make_shared<ClassTypeTableViewController>();
    types->setDelegate(recorder);
    // The three entries cover a complete option, one with an empty ID, and one without name or ID
    // whose mark is the number 0 instead of a string. The mark must be read from either JSON type,
    // and a missing name must show as empty text.
    types->setClassTypeArray(
        parsed(R"([{"ClassTypeTypeName":"网络课程","ClassTypeTypeNow":"1","ClassTypeNewID":"61201"},)"
               R"({"ClassTypeTypeName":"面授课程","ClassTypeTypeNow":"1","ClassTypeNewID":""},)"
               R"({"ClassTypeTypeNow":0}])"));
    types->view()->setFrame({0, 0, 110, ClassOptionPicker::heightForOptions(3)});
    // Three options give 100 and an empty list gives 10 in the next test, which fits 30 points per
    // option plus 10.
    EXPECT_EQ(types->view()->frame().size.height, 100);
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"网络课程", "class_selected.png"}, {"面授课程", "class_selected.png"}, {"", "class_select.png"}};
    for (int i = 0; i < 3; ++i) {
        auto cell = row(*types, i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->reuseIdentifier(), "ClassTypeCell");
        EXPECT_EQ(cell->TypeName()->text(), shown[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(cell->status()->image()->name(), shown[static_cast<std::size_t>(i)].second);
    }
    // Tapping the same row twice must report twice, as the picker does not swallow a repeated
    // choice. Row 1 has an empty ID, so it goes to the callback without arguments and is recorded
    // as "area type".
    types->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
    types->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
    types->tableView()->tapRow(ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"type 61201 网络课程", "type 61201 网络课程", "area type"}));

    recorder->calls.clear();
    auto areas = std::make_shared<ClassTypeAreaTableViewController>();
    areas->setDelegate(recorder);
    areas->setAreaArray(parsed(R"([{"ClassTypeAreaName":"北京","ClassTypeAreaNow":"0"}])"));
    areas->view()->setFrame({0, 0, 110, 40});
    EXPECT_EQ(row(*areas, 0)->status()->image()->name(), "class_select.png");
    areas->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
    auto children = std::make_shared<ClassTypeAreaChildTableViewController>();
    children->setDelegate(recorder);
    children->setAreaChildArray(parsed(
        R"([{"ClassTypeAreaChildName":"海淀校区","ClassTypeAreaChildNow":"1","ClassTypeNewID":"61202"}])"));
    children->view()->setFrame({0, 0, 110, 40});
    EXPECT_EQ(row(*children, 0)->reuseIdentifier(), "classAreaChildCell");
    children->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"area 北京", "child 海淀校区 61202"}));
}

TEST(CoursePickers, AnEmptyOrMisshapenListIsATenPointPickerWithoutRows) {
    auto picker = std::make_shared<ClassTypeAreaTableViewController>();
    // An object where an array is expected must count as no options: size 0, height 10 and no
    // rows, even though the object holds a valid area name.
    picker->setAreaArray(parsed(R"({"ClassTypeAreaName":"北京"})"));
    EXPECT_EQ(ClassOptionPicker::heightForOptions(picker->areaArray().size()), 10);
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(picker->tableView()->borderWidth(), 1);
    EXPECT_EQ(picker->tableView()->borderColor(), ui::Color::rgb(235, 235, 235));
}
