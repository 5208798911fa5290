/*
 * Keeps a cell's content view filling it in front of an optional background, and turns a tap into
 * a selection through the enclosing collection view.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

namespace ui {

void CollectionViewCell::attachContentView() {
    // While the constructor runs, no shared_ptr owns the cell yet, so attaching is put off to a
    // later call.
    if (m_contentView->superview().get() == this || weak_from_this().expired()) return;
    // The background holds index 0, so the content goes in at 1 when there is one.
    insertSubview(m_contentView, m_backgroundView ? 1 : 0);
    m_contentView->setFrame({{0, 0}, bounds().size});
}

const std::shared_ptr<View>& CollectionViewCell::contentView() {
    attachContentView();
    return m_contentView;
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (m_backgroundView) m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) {
        insertSubview(m_backgroundView, 0);
        m_backgroundView->setFrame({{0, 0}, bounds().size});
    }
}

void CollectionViewCell::layoutSubviews() {
    attachContentView();
    m_contentView->setFrame({{0, 0}, bounds().size});
    if (m_backgroundView) m_backgroundView->setFrame({{0, 0}, bounds().size});
}

bool CollectionViewCell::tap() {
    auto collection = std::dynamic_pointer_cast<CollectionView>(superview());
    if (!collection) return false;
    auto ip = collection->indexPathForCell(*this);
    return ip && collection->tapItem(*ip);
}

} // namespace ui
