/*
 * Runs a table of options supplied by a subclass: options() gives the rows, the two key names say
 * which fields hold the name and the current mark, and report() receives the tapped option. The
 * table is the controller's own view and the controller is its data source and delegate.
 */
#include "client/Found/Controllers/ClassOptionPicker.h"

#include "client/Found/View/ClassTypeTableViewCell.h"

ClassOptionPicker::ClassOptionPicker(std::string reuseIdentifier, std::string nameKey, std::string nowKey)
    : m_reuseIdentifier(std::move(reuseIdentifier)), m_nameKey(std::move(nameKey)),
      m_nowKey(std::move(nowKey)) {}

const std::shared_ptr<ui::TableView>& ClassOptionPicker::tableView() {
    // Asking for the view first makes loadView run, so the table exists when it is returned.
    view();
    return m_tableView;
}

void ClassOptionPicker::loadView() {
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(), ui::TableViewStyle::Plain);
    m_tableView->setBackgroundColor(ui::Color::white());
    m_tableView->registerCellClass(m_reuseIdentifier, [](const std::string& identifier) {
        return std::make_shared<ClassTypeTableViewCell>(identifier);
    });
    setView(m_tableView);
}

void ClassOptionPicker::viewDidLoad() {
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    m_tableView->setContentOffset({0, 0});
    m_tableView->setBorderWidth(1);
    m_tableView->setBorderColor(ui::Color::rgb(235, 235, 235));
    m_tableView->setClipsToBounds(true);
}

std::shared_ptr<ui::TableViewCell> ClassOptionPicker::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    table.setContentOffset({0, 0});
    auto cell = std::dynamic_pointer_cast<ClassTypeTableViewCell>(
        table.dequeueReusableCellWithIdentifier(m_reuseIdentifier, indexPath));
    if (!cell) return cell;
    const core::Value& option = options()[indexPath.row];
    const core::Value& name = option[m_nameKey];
    // An option without a name shows an empty label.
    cell->TypeName()->setText(name.isNothing() ? "" : name.text());
    // Just the text "1" marks an option as current; a missing or different flag gets the plain
    // image.
    const bool current = option[m_nowKey].text() == "1";
    cell->status()->setImage(ui::Image::named(current ? "class_selected.png" : "class_select.png"));
    return cell;
}

void ClassOptionPicker::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // An index outside the current options is ignored.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= options().size()) return;
    report(options()[indexPath.row]);
}
