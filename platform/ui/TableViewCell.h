#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class CellAccessory { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class CellSelectionStyle { None, Blue, Gray, Default };

// A row of a table view. Subclasses add their views to the content view. A tap on a cell selects its
// row in its table.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           std::string reuseIdentifier = {});
    std::string className() const override { return "TableViewCell"; }

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    TableViewCellStyle style() const { return m_style; }

    // Built on first use, like the platform's, and added to the content view then.
    const std::shared_ptr<View>& contentView();
    Label& textLabel();
    Label& detailTextLabel();
    ImageView& imageView();

    CellAccessory accessoryType() const { return m_accessory; }
    void setAccessoryType(CellAccessory accessory) { m_accessory = accessory; }
    std::shared_ptr<View> accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);
    CellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(CellSelectionStyle style) { m_selectionStyle = style; }
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view) { m_selectedBackgroundView = std::move(view); }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false) { m_highlighted = highlighted; }
    // Called when the cell is taken from the reuse pool, before it is handed out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    bool isTappable() const override { return true; }
    bool tap() override;

private:
    // The content view joins the cell as soon as the cell is owned (not inside its constructor).
    void attachContentView();

    TableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    CellAccessory m_accessory = CellAccessory::None;
    std::shared_ptr<View> m_accessoryView;
    CellSelectionStyle m_selectionStyle = CellSelectionStyle::Default;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

} // namespace ui
