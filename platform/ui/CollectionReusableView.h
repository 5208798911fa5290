#pragma once

#include "platform/ui/View.h"

namespace ui {

// A view of a collection view that is reused by identifier (cells, section headers and footers).
class CollectionReusableView : public View {
public:
    CollectionReusableView() = default;
    explicit CollectionReusableView(Rect frame) : View(frame) {}
    std::string className() const override { return "CollectionReusableView"; }

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    // Called when the view is taken from the reuse pool, before it is handed out again.
    virtual void prepareForReuse() {}

private:
    std::string m_reuseIdentifier;
};

} // namespace ui
