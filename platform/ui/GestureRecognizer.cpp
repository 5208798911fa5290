/*
 * Lets the delegate refuse a touch, otherwise runs the action.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace ui {

bool TapGestureRecognizer::offerTouch(View& touched) {
    if (auto delegate = m_delegate.lock();
        delegate && !delegate->gestureRecognizerShouldReceiveTouch(*this, touched))
        return false;
    // Keeps the recogniser alive should its action release the other owners.
    auto keep = shared_from_this();
    if (m_action) m_action(*this);
    return true;
}

} // namespace ui
