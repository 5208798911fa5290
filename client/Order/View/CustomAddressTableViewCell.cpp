/*
 * Lays out one stored address row and turns taps on its buttons into a single numbered callback.
 * The constructor creates and styles the views and wires each button to an action number;
 * layoutSubviews attaches the views on the first pass and frames them on every pass. A tap runs
 * through onAction's handler to report, which adds the row's current section and row and calls the
 * delegate. The owner fills the labels through the accessors, keeps section and row current, and
 * switches the lower strip with setManaged.
 */
#include "client/Order/View/CustomAddressTableViewCell.h"

#include "platform/ui/Screen.h"

namespace {

const ui::Color kAccent = ui::Color::rgb(41, 204, 216);
const ui::Color kStripText = ui::Color::rgb(85, 85, 85);

// The six strip controls come from this helper and iconButton; neither one wires a tap, so the
// constructor must call onAction for each button made here.
std::shared_ptr<ui::Button> stripButton(const char* title, double fontSize) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setFont(ui::Font::system(fontSize));
    button->setTitleColor(kStripText);
    return button;
}

std::shared_ptr<ui::Button> iconButton(const char* image) {
    auto button = std::make_shared<ui::Button>();
    button->setImage(ui::Image::named(image));
    return button;
}

} // namespace

CustomAddressTableViewCell::CustomAddressTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_backButton(std::make_shared<ui::Button>()), m_name(std::make_shared<ui::Label>()),
      m_phone(std::make_shared<ui::Label>()), m_address(std::make_shared<ui::Button>()),
      m_email(std::make_shared<ui::Label>()), m_orderMark(std::make_shared<ui::ImageView>()),
      m_defaultLabel(std::make_shared<ui::Label>()), m_manageLine(std::make_shared<ui::View>()),
      m_manageStrip(std::make_shared<ui::View>()), m_defaultImage(iconButton("order_default")),
      m_defaultButton(stripButton("设为默认地址", 13)), m_editImage(iconButton("order_edit")),
      m_editButton(stripButton("编辑", 12)), m_deleteImage(iconButton("order_delete")),
      m_deleteButton(stripButton("删除", 12)) {
    setSelectionStyle(ui::CellSelectionStyle::None);
    // The name and number are drawn dimmed, as disabled labels are.
    m_name->setFont(ui::Font::system(15));
    m_name->setTextColor(ui::Color::rgb(15, 15, 15, 0.6));
    m_phone->setFont(ui::Font::system(13));
    m_phone->setTextColor(ui::Color::rgb(45, 45, 45, 0.6));
    m_address->setFont(ui::Font::system(14));
    // Zero lifts the line limit, so a long address wraps inside its frame instead of being cut
    // after one line.
    m_address->titleLabel().setNumberOfLines(0);
    m_address->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    m_address->setContentHorizontalAlignment(ui::Button::HorizontalAlignment::Left);
    m_address->setTitleColor(ui::Color::rgb(25, 25, 25));
    m_email->setFont(ui::Font::system(14));
    m_email->setTextColor(ui::Color::rgb(25, 25, 25));
    m_orderMark->setImage(ui::Image::named("order_defaulting"));
    m_defaultLabel->setText("默认地址");
    m_defaultLabel->setFont(ui::Font::system(14));
    m_defaultLabel->setTextColor(kAccent);
    m_manageLine->setBackgroundColor(ui::Color::rgb(235, 235, 235));

    // The icon and the text of each choice are separate buttons, so both get the same number;
    // wiring only one would leave half of the pair dead. The address text lies on top of the back
    // button and needs its own kPick for the same reason.
    onAction(*m_backButton, kPick);
    onAction(*m_address, kPick);
    onAction(*m_defaultImage, kDefault);
    onAction(*m_defaultButton, kDefault);
    onAction(*m_editImage, kEdit);
    onAction(*m_editButton, kEdit);
    onAction(*m_deleteImage, kDelete);
    onAction(*m_deleteButton, kDelete);
    // A new cell starts unmanaged, matching kRowHeight; an owner that turns manage mode on must
    // also give the row kManagedRowHeight.
    setManaged(false);
}

void CustomAddressTableViewCell::onAction(ui::Button& button, int number) {
    // The buttons live inside the cell: the cell is there whenever one is tapped.
    button.addTarget(
        this, [this, number](ui::Control&) { report(number); }, ui::ControlEvent::TouchUpInside);
}

void CustomAddressTableViewCell::report(int number) {
    // Section and row are read at the tap, not at wiring, so a reused cell reports whatever was
    // set last. The delegate is held weakly: once it is gone, the tap does nothing.
    if (auto delegate = m_delegate.lock()) delegate->buttonActionreturnWithSection(m_section, m_row, number);
}

void CustomAddressTableViewCell::setManaged(bool managed) {
    m_manageLine->setHidden(!managed);
    m_manageStrip->setHidden(!managed);
}

void CustomAddressTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto& content = *contentView();
    // The back button's superview tells whether the tree is built; later passes skip this block
    // and only set frames.
    if (!m_backButton->superview()) {
        content.addSubview(m_backButton);
        m_backButton->addSubview(m_name);
        m_backButton->addSubview(m_phone);
        m_backButton->addSubview(m_address);
        m_backButton->addSubview(m_email);
        m_backButton->addSubview(m_orderMark);
        content.addSubview(m_defaultLabel);
        content.addSubview(m_manageLine);
        content.addSubview(m_manageStrip);
        for (const auto& button :
             {m_defaultImage, m_defaultButton, m_editImage, m_editButton, m_deleteImage, m_deleteButton})
            m_manageStrip->addSubview(button);
    }
    const double width = ui::Screen::width();
    m_backButton->setFrame({0, 0, width, kRowHeight});
    m_name->setFrame({20, 10, 60, 20});
    m_phone->setFrame({90, 10, 120, 20});
    m_defaultLabel->setFrame({220, 10, 70, 20});
    m_address->setFrame({15, 30, width - 18, 60});
    m_email->setFrame({15, 80, width - 60, 20});
    m_orderMark->setFrame({width - 30, 80, 20, 20});
    m_manageLine->setFrame({0, 100, width, 1});
    // The strip starts where the plain row ends: 110 + 40 gives the 150 of kManagedRowHeight.
    m_manageStrip->setFrame({0, kRowHeight, width, 40});
    m_defaultImage->setFrame({15, 10, 20, 20});
    m_defaultButton->setFrame({40, 5, 90, 30});
    // Edit and delete are placed from the right edge. At a width of 320 the edit pair spans 180 to
    // 238 and the delete pair 248 to 306.
    m_editImage->setFrame({width - 140, 10, 20, 20});
    m_editButton->setFrame({width - 118, 5, 36, 30});
    m_deleteImage->setFrame({width - 72, 10, 20, 20});
    m_deleteButton->setFrame({width - 50, 5, 36, 30});
}
