/*
 * Builds a table row's parts on demand and lays them out by hand. The two labels and the image
 * view are made by the first call of their accessors and live in the content view, which itself
 * joins the cell late, through attachContentView. Making a part or swapping the accessory or
 * background view asks for a layout, and layoutSubviews then works out the frames from the cell's
 * current size. A tap is passed on to the enclosing table, which finds the row.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/TableView.h"

namespace ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), m_style(style), m_reuseIdentifier(std::move(reuseIdentifier)),
      m_contentView(std::make_shared<View>(Rect(0, 0, 320, 44))) {
    setBackgroundColor(Color::white());
}

void TableViewCell::attachContentView() {
    // Until a shared_ptr owns the cell, weak_from_this is expired, so a call from a constructor
    // attaches nothing; a later accessor call or layout pass does it. Index 1 leaves slot 0 to the
    // background view.
    if (m_contentView->superview().get() == this || weak_from_this().expired()) return;
    insertSubview(m_contentView, m_backgroundView ? 1 : 0);
}

const std::shared_ptr<View>& TableViewCell::contentView() {
    attachContentView();
    return m_contentView;
}

Label& TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        m_textLabel->setFont(Font::system(18));
        attachContentView();
        m_contentView->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return *m_textLabel;
}

Label& TableViewCell::detailTextLabel() {
    if (!m_detailTextLabel) {
        m_detailTextLabel = std::make_shared<Label>();
        m_detailTextLabel->setFont(Font::system(m_style == TableViewCellStyle::Subtitle ? 12 : 17));
        m_detailTextLabel->setTextColor(m_style == TableViewCellStyle::Value1 ? Color::gray()
                                                                              : Color::black());
        attachContentView();
        m_contentView->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return *m_detailTextLabel;
}

ImageView& TableViewCell::imageView() {
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        attachContentView();
        m_contentView->addSubview(m_imageView);
        setNeedsLayout();
    }
    return *m_imageView;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (m_accessoryView) m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView) addSubview(m_accessoryView);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (m_backgroundView) m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    Rect b{{0, 0}, bounds().size};
    double accessoryWidth = 0;
    if (m_accessoryView) {
        Size s = m_accessoryView->frame().size;
        m_accessoryView->setFrame({b.width() - 15 - s.width, (b.height() - s.height) / 2, s.width, s.height});
        // The 15 points are the margin right of the view: in a cell 320 wide, an accessory 20 wide
        // sits at x 285, and the content view is 285 wide.
        accessoryWidth = s.width + 15;
    } else if (m_accessory != CellAccessory::None) {
        // A built-in accessory has no view to measure, so a fixed width is kept free; a custom
        // accessory view takes precedence.
        accessoryWidth = 33;
    }
    attachContentView();
    m_contentView->setFrame({0, 0, b.width() - accessoryWidth, b.height()});
    if (m_backgroundView) m_backgroundView->setFrame(b);
    double x = 15;
    double width = m_contentView->bounds().width();
    if (m_imageView && m_imageView->image()) {
        Size s = m_imageView->image()->size();
        m_imageView->setFrame({15, (b.height() - s.height) / 2, s.width, s.height});
        x = 15 + s.width + 15;
    }
    // With a 40-point image in a 320-point cell without accessory, x is 70 and the text gets 235;
    // the clamp keeps a narrow cell from giving a negative width.
    double textWidth = std::max(0.0, width - x - 15);
    if (m_textLabel) {
        double h = m_textLabel->font().lineHeight();
        // The title ends at mid-height, where the detail text starts. Without a detail label it is
        // centred instead.
        if (m_style == TableViewCellStyle::Subtitle && m_detailTextLabel)
            m_textLabel->setFrame({x, b.height() / 2 - h, textWidth, h});
        else
            m_textLabel->setFrame({x, (b.height() - h) / 2, textWidth, h});
    }
    if (m_detailTextLabel) {
        double h = m_detailTextLabel->font().lineHeight();
        if (m_style == TableViewCellStyle::Subtitle)
            m_detailTextLabel->setFrame({x, b.height() / 2, textWidth, h});
        else
            m_detailTextLabel->setFrame({x, (b.height() - h) / 2, textWidth, h});
        if (m_style == TableViewCellStyle::Value1) m_detailTextLabel->setTextAlignment(TextAlignment::Right);
    }
}

bool TableViewCell::tap() {
    // Only a direct superview counts. A cell outside a table, or one the table has no index path
    // for, leaves the tap unhandled.
    auto table = std::dynamic_pointer_cast<TableView>(superview());
    if (!table) return false;
    auto ip = table->indexPathForCell(*this);
    if (!ip) return false;
    return table->tapRow(*ip);
}

} // namespace ui
