/*
 * Declares a screen that holds its title text, the student's id and a list value, and hands its
 * views out through read-only accessors; the label name is the one value set from outside, and the
 * hub sets it before pushing the screen.
 */
#pragma once

#include "client/App/TitleBar.h"
#include "platform/core/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <string>

// The interest areas the student follows, in a two-column grid, with "编辑" to choose them anew.
class PersonLoveViewController : public ui::ViewController, public ui::TableViewDataSource {
public:
    PersonLoveViewController() = default;
    std::string className() const override { return "PersonLoveViewController"; }

    const std::string& labName() const { return m_labName; }
    void setLabName(std::string name) { m_labName = std::move(name); }
    const std::string& userID() const { return m_userID; }
    const core::Value& tabelArray() const { return m_tabelArray; }
    int line() const { return m_line; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    // The grid and the "编辑" button below it.
    const std::shared_ptr<ui::View>& grid() const { return m_grid; }
    const std::shared_ptr<ui::Button>& editButton() const { return m_edit; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void connect();
    void createTableView();
    void createLovePro();
    void editorButton();
    void leftbutton();

    // The table reports no rows, so it has no reason to ask for a cell and the null below stands
    // in for one.
    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return nullptr;
    }

private:
    std::string m_labName;
    std::string m_userID;
    // Starts as an empty array, not a null value, so a reader can take its size or walk it before
    // anything has been stored.
    core::Value m_tabelArray = core::Value(core::Value::Array{});
    int m_line = 0;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_grid;
    std::shared_ptr<ui::Button> m_edit;
};
