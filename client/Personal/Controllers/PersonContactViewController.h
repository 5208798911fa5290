/*
 * Declares a controller that is data source and delegate of its table and also delegate of the
 * cells in it. The values arrive through connect and are kept as plain text, so their getters
 * return empty strings until a reply has come. The table, too, exists only after that reply.
 */
#pragma once

#include "client/Personal/View/PeronContactTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <string>

// The student's contact data: mobile number, e-mail, QQ, address and post code, each opening its
// detail. Asked for again on every appearance.
class PersonContactViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public PersonContactTableViewCellDelegate {
public:
    PersonContactViewController() = default;
    std::string className() const override { return "PersonContactViewController"; }

    const std::string& labName() const { return m_labName; }
    void setLabName(std::string name) { m_labName = std::move(name); }
    const std::string& userID() const { return m_userID; }
    // These getters follow the row order of m_values: 0 mobile number, 1 e-mail, 2 QQ, 3 address,
    // 4 post code.
    const std::string& myPhone() const { return m_values[0]; }
    const std::string& myEmail() const { return m_values[1]; }
    const std::string& myQQ() const { return m_values[2]; }
    const std::string& myAddress() const { return m_values[3]; }
    const std::string& myCode() const { return m_values[4]; }
    const std::shared_ptr<ui::TableView>& contactTable() const { return m_contactTable; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void connect();
    void leftbutton();

    // Must match the size of m_values and of the caption and reply key tables in the source file.
    int numberOfRowsInSection(ui::TableView&, int) override { return 5; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& path) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    // Shared end point of cell taps and didSelectRowAtIndexPath; the section plays no part.
    void contactSelectWithRow(int row, int section) override;

private:
    void createTable();

    std::string m_labName;
    std::string m_userID;
    std::string m_values[5];
    // Null until the first reply.
    std::shared_ptr<ui::TableView> m_contactTable;
};
