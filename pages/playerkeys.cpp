#include "pages/playerkeys.h"

#include <Qt>

namespace parvex {

PlayerKey playerKeyOf(const engine::KeyEvent &event)
{
    // Keys of the numeric pad and Shift make no difference here; Alt and the logo key make
    // the key some other program's.
    const int modifiers = event.modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event.key) {
    case Qt::Key_F5:
        return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier ? PlayerKey::Reload
                                                                               : PlayerKey::None;
    case Qt::Key_R:
        return modifiers == Qt::ControlModifier ? PlayerKey::Reload : PlayerKey::None;
    case Qt::Key_F11:
        return modifiers == Qt::NoModifier ? PlayerKey::ToggleFullScreen : PlayerKey::None;
    case Qt::Key_Escape:
        return modifiers == Qt::NoModifier ? PlayerKey::LeaveFullScreen : PlayerKey::None;
    default:
        return PlayerKey::None;
    }
}

}  // namespace parvex
