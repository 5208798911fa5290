#pragma once

#include "client/Personal/View/PeronContactTableViewCell.h"
#include "platform/core/Value.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <optional>
#include <string>

// Which wheel of the identity data is open.
enum class IdInfoPickerKind { Birthday = 0, PapersType = 1, NowStatus = 2, Education = 3 };

// The student's identity data: full name, birthday, certificate type and number, current status and
// highest degree. The birthday, status and degree are chosen on wheels and saved at once; a
// certificate type chosen on its wheel is kept here and reaches the server with a new number, through
// the change screen. The profile and the three lists are asked for again on every appearance.
class PersonIDInfoViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate,
                                   public PersonContactTableViewCellDelegate {
public:
    // Tags of an open wheel's views on the root screen: the cover, then the wheel.
    static constexpr int kCoverTags[] = {44980, 45080, 45180, 45280};
    static constexpr int kWheelTags[] = {44981, 45081, 45181, 45281};

    PersonIDInfoViewController() = default;
    std::string className() const override { return "PersonIDInfoViewController"; }

    const std::string& userID() const { return m_userID; }
    const std::string& myRealName() const { return m_myRealName; }
    const std::string& myBirthDay() const { return m_myBirthDay; }
    const std::string& myIdentifyType() const { return m_myIdentifyType; }
    const std::string& myIdentifyCode() const { return m_myIdentifyCode; }
    const std::string& myCurrentStatus() const { return m_myCurrentStatus; }
    const std::string& myDegree() const { return m_myDegree; }
    const std::optional<std::string>& myIdentifyTypeID() const { return m_myIdentifyTypeID; }
    const std::optional<std::string>& myCurrentStatusID() const { return m_myCurrentStatusID; }
    const std::optional<std::string>& myDegreeID() const { return m_myDegreeID; }
    const core::Value& IDTypeArray() const { return m_IDTypeArray; }
    const core::Value& educationArray() const { return m_educationArray; }
    const core::Value& degreeArray() const { return m_degreeArray; }
    IdInfoPickerKind infoChangeType() const { return m_infoChangeType; }
    const std::shared_ptr<ui::TableView>& infoTable() const { return m_infoTable; }
    // The bar with "取消" and "确定" while a wheel is open, else none.
    const std::shared_ptr<ui::View>& pickerButtonView() const { return m_pickerButtonView; }
    // The value a row shows now (section 0 rows 0-3, then section 1 rows 0-1).
    const std::string& shownValue(int section, int row) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void leftbutton();

    // The wheels.
    void createDatePickerView();
    void createIDPickerView();
    void createEducationPickerView();
    void createDegreePickerView();
    void datechaned();
    void cancleButtonAction();
    void finishButtonAction();
    void setBirthday();
    void setNowStatus();
    void setDegree();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 4 : 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 1; }
    double heightForFooterInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    void contactSelectWithRow(int row, int section) override;

    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    double widthForComponent(ui::PickerView&, int) override { return 100; }
    double rowHeightForComponent(ui::PickerView&, int) override { return 30; }
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    // Where a list wheel's entries keep their name and id.
    struct ListKeys {
        const core::Value* list;
        const char* name;
        const char* id;
    };
    // The list of the wheel with this tag; none for any other tag.
    std::optional<ListKeys> listForTag(int tag) const;
    std::optional<std::string>& idFor(IdInfoPickerKind kind);
    std::string& confirmedFor(IdInfoPickerKind kind);
    std::string& shownFor(IdInfoPickerKind kind);

    void loadProfile();
    void matchTypeToShown();
    void createTable();
    void openListWheel(IdInfoPickerKind kind);
    void placeWheel(IdInfoPickerKind kind, const std::shared_ptr<ui::View>& wheel);
    void closeWheel();
    void showRows();

    std::string m_userID;
    std::string m_myRealName;
    std::string m_myBirthDay;
    std::string m_myIdentifyType;
    std::string m_myIdentifyCode;
    std::string m_myCurrentStatus;
    std::string m_myDegree;
    std::optional<std::string> m_myIdentifyTypeID;
    std::optional<std::string> m_myCurrentStatusID;
    std::optional<std::string> m_myDegreeID;
    core::Value m_IDTypeArray = core::Value(core::Value::Array{});
    core::Value m_educationArray = core::Value(core::Value::Array{});
    core::Value m_degreeArray = core::Value(core::Value::Array{});
    IdInfoPickerKind m_infoChangeType = IdInfoPickerKind::Birthday;
    // What the six rows show: the confirmed values, changed live while a wheel turns.
    std::array<std::string, 6> m_shown;

    std::shared_ptr<ui::TableView> m_infoTable;
    std::shared_ptr<ui::View> m_pickerButtonView;
    bool m_wheelOpen = false;
    // Whether the open wheel had an entry to choose: an empty list sends nothing.
    bool m_wheelHasEntry = false;
    // What "取消" on the type wheel puts back.
    std::optional<std::string> m_typeIDBeforeWheel;
    std::string m_numberBeforeWheel;
};
