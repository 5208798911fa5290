#pragma once

#include "client/Found/View/FoundTopBar.h"
#include "platform/core/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every course category with its icon and course count; a row opens the course list of that
// category on top of this screen. Its rows, and the screen a row opens, are handed over by the
// course list before the push.
class DropViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 70;

    DropViewController();
    std::string className() const override { return "DropViewController"; }

    const core::Value& tableArray() const { return m_tableArray; }
    void setTableArray(core::Value rows) {
        m_tableArray = rows.isArray() ? std::move(rows) : core::Value::array();
    }
    const std::string& titleH() const { return m_titleH; }
    void setTitleH(std::string title) { m_titleH = std::move(title); }
    const std::vector<std::string>& imageArray() const { return m_imageArray; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::Label>& lab() const { return m_bar.title; }
    // The screen a row opens on top of this one; none: a row opens nothing.
    using ScreenForRow =
        std::function<std::shared_ptr<ui::ViewController>(const core::Value& row, int index)>;
    void setScreenForRow(ScreenForRow screenForRow) { m_screenForRow = std::move(screenForRow); }
    // The icon of row r: the fourteen icons repeat down the list.
    std::string iconForRow(std::size_t row) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void goBack();

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_tableArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    core::Value m_tableArray = core::Value::array();
    std::string m_titleH;
    std::vector<std::string> m_imageArray;
    std::shared_ptr<ui::TableView> m_tableView;
    FoundTopBar m_bar;
    ScreenForRow m_screenForRow;
};
