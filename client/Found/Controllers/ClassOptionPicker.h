#pragma once

#include "platform/core/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// What the three pickers of the course detail share: a plain table of options, 30 points a row, each
// with its name and a mark on the option the server flags "1"; a tap reports the option to the
// picker's delegate and changes nothing else (the delegate closes the picker).
class ClassOptionPicker : public ui::ViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 30;

    // Height of a picker showing n options whole: n rows and 10 points.
    static double heightForOptions(std::size_t count) { return static_cast<double>(count) * kRowHeight + 10; }

    void loadView() override;
    void viewDidLoad() override;
    const std::shared_ptr<ui::TableView>& tableView();

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(options().size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

protected:
    ClassOptionPicker(std::string reuseIdentifier, std::string nameKey, std::string nowKey);
    virtual const core::Value& options() const = 0;
    virtual void report(const core::Value& option) = 0;
    // An options list must be an array; anything else counts as none.
    static core::Value arrayOrEmpty(core::Value value) {
        return value.isArray() ? std::move(value) : core::Value::array();
    }

private:
    std::string m_reuseIdentifier;
    std::string m_nameKey;
    std::string m_nowKey;
    std::shared_ptr<ui::TableView> m_tableView;
};
