/*
 * Declares a screen that is its own table data source yet supplies no rows, because the whole grid
 * sits in the table's header view. The records are the main state; the selection, toggles and row
 * count are derived from them and must be rebuilt when they are replaced.
 */
#pragma once

#include "client/App/TitleBar.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

// Every interest area with a toggle; "保存" sends the chosen ones.
class PersonLoveEditorViewController : public ui::ViewController, public ui::TableViewDataSource {
public:
    // Shown for a record whose ProStatus is "1"; any other status gets the image below.
    static constexpr const char* kChosenImage = "grzx_xqly_03.png";
    static constexpr const char* kNotChosenImage = "grzx_xqly_06.png";

    PersonLoveEditorViewController() = default;
    std::string className() const override { return "PersonLoveEditorViewController"; }

    const std::string& labName() const { return m_labName; }
    // Call this before the view loads: the title is read once, when the bar is built.
    void setLabName(std::string name) { m_labName = std::move(name); }
    const std::string& userID() const { return m_userID; }
    const std::vector<core::Value>& tabelArray() const { return m_tabelArray; }
    const std::vector<std::string>& selectedArray() const { return m_selectedArray; }
    const std::string& NewProID() const { return m_newProID; }
    int line() const { return m_line; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    // The toggle of area i (from 0), tagged i + 1.
    std::shared_ptr<ui::Button> toggle(int index) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void connect();
    void convenient();
    void createTableView();
    void createLovePro();
    void butAction(ui::Control& sender);
    void rightbutton();
    void leftbutton();

    // With no rows there is no cell to supply, hence the null below.
    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return nullptr;
    }

private:
    std::string m_labName;
    std::string m_userID;
    // Holds the server's records, with ProStatus rewritten in place by each tap.
    std::vector<core::Value> m_tabelArray;
    std::vector<std::string> m_selectedArray;
    // Filled only when saving, from the selected IDs.
    std::string m_newProID;
    int m_line = 0;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_grid;
    // Runs parallel to the records: entry i switches record i.
    std::vector<std::shared_ptr<ui::Button>> m_toggles;
};
