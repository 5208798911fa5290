/*
 * Holds a project's id and name with the two entry lists, and serves as data source and delegate
 * of its own table. It hands itself to the table as a shared pointer, so it must be owned by one
 * before its view loads. The name goes into the bar title when the view loads; a later change does
 * not alter that title.
 */
#pragma once

#include "platform/core/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <string>

// The more-functions menu of a project: the paper lists, the practice history and the wrong-question
// and favourite trees, each opened for the project.
class MoreFunctionController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    std::string className() const override { return "MoreFunctionController"; }

    const core::Value& proID() const { return m_proID; }
    // Read at the moment of a tap, so it may be set at any time before one.
    void setProID(core::Value id) { m_proID = std::move(id); }
    const std::string& xiangMuName() const { return m_xiangMuName; }
    void setXiangMuName(std::string name) { m_xiangMuName = std::move(name); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void goBack();

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The header view has a background and no text, so this height is simply the gap above each
    // section.
    double heightForHeaderInSection(ui::TableView&, int) override { return 25; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }

private:
    // Section 0 picks the first array and another section the second. The row must be below the
    // count reported for that section.
    const core::Value& entry(const ui::IndexPath& ip) const;

    core::Value m_proID;
    std::string m_xiangMuName;
    // Both lists are filled in viewDidLoad, before the table gets its data source.
    core::Value m_section1Array;
    core::Value m_section2Array;
    std::shared_ptr<ui::TableView> m_tableView;
};
