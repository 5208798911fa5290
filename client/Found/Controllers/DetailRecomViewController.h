/*
 * Declares a screen controller that is its own table source, table delegate and web delegate, and
 * that takes the choices of three pickers through their delegate interfaces. Two arrays carry the
 * loaded data: row0() reads the first entry of m_tableArray, while m_cellArray decides how many
 * table rows there are. The IDs and flags set from outside are only stored, so they take effect
 * when a later load or tap reads them. The views, the table and the pickers are shared pointers
 * that start null.
 */
#pragma once

#include "client/Found/Controllers/ClassTypeAreaChildTableViewController.h"
#include "client/Found/Controllers/ClassTypeAreaTableViewController.h"
#include "client/Found/Controllers/ClassTypeTableViewController.h"
#include "client/Found/View/FoundTopBar.h"
#include "platform/core/ParamText.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

// One class type of a course: the introduction video page, the course facts, the choice of class
// type, teaching area and sub-area, consultation and enrolment, and one row per teacher. The detail
// is asked again on every appearance and after every choice that changes the class type.
class DetailRecomViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::WebViewDelegate,
                                  public ClassTypeTableViewControllerDelegate,
                                  public ClassTypeAreaTbaleViewControllerDelegate,
                                  public ClassTypeAreaChildTableViewControllerDelegate {
public:
    // Views laid on the key window's root screen.
    static constexpr int kClassTypeOverlayTag = 5001;
    // Overlay and picker tags come in consecutive pairs, 5001/5002, 5003/5004 and 5005/5006, one
    // pair per picker. Every value must stay unique, since views on one shared root can be told
    // apart by tag only while no two have the same one.
    static constexpr int kClassTypePickerTag = 5002;
    static constexpr int kAreaOverlayTag = 5003;
    static constexpr int kAreaPickerTag = 5004;
    static constexpr int kAreaChildOverlayTag = 5005;
    static constexpr int kAreaChildPickerTag = 5006;
    static constexpr int kMoreCatcherTag = 5009;
    static constexpr int kMorePanelTag = 5010;
    static constexpr int kCartButtonTag = 5020;
    static constexpr int kOrdersButtonTag = 5021;
    static constexpr double kTeacherRowHeight = 100;
    // This is a plain char pointer, so comparing it by == with another char pointer compares
    // addresses; one side has to be a std::string or other text type for the characters to count.
    static constexpr const char* kFaceToFace = "面授课程";

    // The date part of a period value: its text before the first blank ("" for nothing).
    static std::string datePart(const core::Value& value);
    // Whether an enrolment reply's ResultState names an order.
    static bool isOrderID(const core::Value& state);

    std::string className() const override { return "DetailRecomViewController"; }

    const std::string& ClassTypeID() const { return m_ClassTypeID; }
    // Only stores the ID: nothing is loaded or redrawn here, so a visible screen keeps showing the
    // earlier class type until the detail is asked for again.
    void setClassTypeID(std::string id) { m_ClassTypeID = std::move(id); }
    const core::OptText& classID() const { return m_classID; }
    void setClassID(std::string id) { m_classID = std::move(id); }
    bool shopgo() const { return m_shopgo; }
    void setShopgo(bool shopgo) { m_shopgo = shopgo; }
    // The array getters return references to the members, not snapshots, so what a caller sees
    // changes when the member is replaced; copy the value to keep it.
    const core::Value& tableArray() const { return m_tableArray; }
    const core::Value& cellArray() const { return m_cellArray; }
    const std::string& areaName() const { return m_areaName; }
    const core::Value& areaArray() const { return m_areaArray; }
    const std::string& orderID() const { return m_orderID; }
    // Null until the table has been created, and the three picker getters below are likewise null
    // until a picker has been stored.
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ClassTypeTableViewController>& classType() const { return m_classType; }
    const std::shared_ptr<ClassTypeAreaTableViewController>& typeArea() const { return m_typeArea; }
    const std::shared_ptr<ClassTypeAreaChildTableViewController>& areaChild() const { return m_areaChild; }

    // The header's views (rebuilt by every header build).
    const std::shared_ptr<ui::View>& bigestView() const { return m_bigestView; }
    // Test these for null before the first header build. Each returns a reference to the member
    // itself, so after a rebuild it refers to the new view; a caller that copied the pointer still
    // holds the old one.
    const std::shared_ptr<ui::WebView>& classWeb() const { return m_classWeb; }
    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<ui::Label>& ClassName() const { return m_ClassName; }
    const std::shared_ptr<ui::Label>& ClassTypeSalePrice() const { return m_ClassTypeSalePrice; }
    const std::shared_ptr<ui::Label>& ClassTypeStudyTime() const { return m_ClassTypeStudyTime; }
    const std::shared_ptr<ui::Label>& ClassTypeTime() const { return m_ClassTypeTime; }
    const std::shared_ptr<ui::Label>& HX() const { return m_HX; }
    const std::shared_ptr<ui::Label>& ClassTyTName() const { return m_ClassTyTName; }
    const std::shared_ptr<ui::Label>& ClassTyAName() const { return m_ClassTyAName; }
    const std::shared_ptr<ui::Button>& ClassTTName() const { return m_ClassTTName; }
    const std::shared_ptr<ui::Button>& ClassTypeAreaName() const { return m_ClassTypeAreaName; }
    const std::shared_ptr<ui::Button>& ClassTypeAreaChildName() const { return m_ClassTypeAreaChildName; }
    const std::shared_ptr<ui::Button>& downList() const { return m_downList; }
    const std::shared_ptr<ui::Button>& downListArea() const { return m_downListArea; }
    const std::shared_ptr<ui::Button>& downListChild() const { return m_downListChild; }
    const std::shared_ptr<ui::Button>& consultButton() const { return m_consult; }
    const std::shared_ptr<ui::Button>& enrolButton() const { return m_enrol; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Loading and the header.
    void contentGetDetail();
    void createHeaderView();
    void createNewHeaderView();
    void getClassTypeAreaChild();
    // Taps.
    void goBack();
    void createMoreList();
    void removeListView();
    // The choice and removal steps take no arguments and return nothing, which is the only shape
    // that makeArrow's action and presentPicker's close accept. Adding a parameter, even one with
    // a default, would stop a method from being passed there.
    void selectClassTypeVal();
    void selectClassTypeArea();
    void selectClassTypeAreaChild();
    void removeClassType();
    void removeClassTypeArea();
    void removeClassAreaChild();
    void consultAction();
    void gouwuche();

    // Pickers.
    void didSelectClassTypeWithTypeID(const std::string& typeID, const std::string& typeName) override;
    // Unlike the other picker callbacks this one brings no value, so its handler has to work from
    // what the controller already holds or can reach.
    void didSelectClassTypeWithArea() override;
    // The spelling must match the delegate interface: because of override, correcting the name
    // here alone stops the build.
    void didSelectClassAreaWtihAreaName(const std::string& areaName) override;
    void didselectAreaChildWithChildName(const std::string& childName, const std::string& newID) override;

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_cellArray.size()); }
    // Valid rows run from 0 to m_cellArray.size() - 1, so 3 entries give rows 0 to 2. After
    // m_cellArray is replaced the table has to be reloaded, or it may still ask for rows of the
    // old count.
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kTeacherRowHeight;
    }
    // Web view.
    void webViewDidFinishLoad(ui::WebView&) override;
    // Every navigation is let through whatever its address or type, so a link tapped in the page
    // loads in the same web view.
    bool shouldStartLoadWithRequest(ui::WebView&, const std::string&, ui::WebNavigationType) override {
        return true;
    }

private:
    void inNav();
    void createTableView();
    // Steps shared by both header builds: the header, the video page, the panel and its contents.
    void buildHeaderBase();
    void layoutHeader();
    void titleChoice(ui::Button& button, const std::string& title);
    std::shared_ptr<ui::Button> makeArrow(void (DetailRecomViewController::*action)());
    // The choice button is only read and the arrow is what moves, so place the arrow once the
    // choice has its final frame, and again if that button moves later.
    static void placeArrow(ui::Button& arrow, const ui::Button& choice);
    // Makes no check for an empty m_tableArray, which is its state before the first detail
    // arrives, so callers must know that a row exists. The result refers into that array; do not
    // hold it across a reload.
    const core::Value& row0() const { return m_tableArray[0]; }
    double pickerTop(bool belowTypeLabel) const;
    // The picker type is deduced from the first argument, so the three picker classes need no
    // common base. As with any template, the body must be visible wherever it is instantiated;
    // being private keeps that to this class's own members.
    template <class Picker>
    void presentPicker(const std::shared_ptr<Picker>& picker, int overlayTag, double x, double y,
                       std::size_t count, void (DetailRecomViewController::*close)());
    void gotologo();

    std::string m_ClassTypeID;
    core::OptText m_classID;
    bool m_shopgo = false;
    core::Value m_tableArray = core::Value::array();
    // Starts as an empty array so that a table asking before the first detail arrives is told 0
    // rows.
    core::Value m_cellArray = core::Value::array();
    std::string m_areaName;
    core::Value m_areaArray = core::Value::array();
    std::string m_orderID;
    // An order is being made: taps meanwhile make no other.
    bool m_ordering = false;
    // The controller owns its pickers through these pointers, so a picker outlives the removal of
    // its views until the pointer is reset or replaced. A strong pointer back from a picker to
    // this controller would form a cycle that frees neither.
    std::shared_ptr<ClassTypeTableViewController> m_classType;
    std::shared_ptr<ClassTypeAreaTableViewController> m_typeArea;
    std::shared_ptr<ClassTypeAreaChildTableViewController> m_areaChild;
    std::shared_ptr<ui::TableView> m_tableView;
    FoundTopBar m_bar;
    std::shared_ptr<ui::Button> m_moreButton;

    std::shared_ptr<ui::View> m_bigestView;
    std::shared_ptr<ui::WebView> m_classWeb;
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::Label> m_ClassName;
    std::shared_ptr<ui::Label> m_ClassTypeSalePrice;
    std::shared_ptr<ui::Label> m_ClassTypeStudyTime;
    std::shared_ptr<ui::View> m_zhan;
    std::shared_ptr<ui::Label> m_ClassTypeTime;
    std::shared_ptr<ui::Label> m_HX;
    std::shared_ptr<ui::Label> m_ClassTyTName;
    std::shared_ptr<ui::Label> m_ClassTyAName;
    std::shared_ptr<ui::Label> m_ClassTyAChdName;
    std::shared_ptr<ui::Button> m_ClassTTName;
    std::shared_ptr<ui::Button> m_ClassTypeAreaName;
    std::shared_ptr<ui::Button> m_ClassTypeAreaChildName;
    std::shared_ptr<ui::Button> m_downList;
    std::shared_ptr<ui::Button> m_downListArea;
    std::shared_ptr<ui::Button> m_downListChild;
    std::shared_ptr<ui::Button> m_consult;
    std::shared_ptr<ui::Button> m_enrol;
    std::shared_ptr<ui::View> m_band;
    std::shared_ptr<ui::View> m_rule;
    std::shared_ptr<ui::Label> m_staff;
    std::shared_ptr<ui::Label> m_slogan;
    bool m_areaCollapsed = false;
};
