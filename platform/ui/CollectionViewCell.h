#pragma once

#include "platform/ui/CollectionReusableView.h"

namespace ui {

// An item of a collection view. Subclasses add their views to the content view. A tap on a cell
// selects its item in its collection view.
class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell() : m_contentView(std::make_shared<View>()) {}
    explicit CollectionViewCell(Rect frame)
        : CollectionReusableView(frame), m_contentView(std::make_shared<View>(Rect({0, 0}, frame.size))) {}
    std::string className() const override { return "CollectionViewCell"; }

    // The content view joins the cell on first use (a cell cannot adopt views inside its constructor).
    const std::shared_ptr<View>& contentView();
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view) { m_selectedBackgroundView = std::move(view); }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    void layoutSubviews() override;
    bool isTappable() const override { return true; }
    bool tap() override;

private:
    void attachContentView();

    std::shared_ptr<View> m_contentView;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
};

using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

} // namespace ui
