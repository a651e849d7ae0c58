#pragma once
#include <QHash>
#include <QtGlobal>

namespace parvex::engine {

// When each key, by its scan code, was last released, in the X server's time.
using KeyReleases = QHash<quint32, ulong>;

// Whether a key press is the server repeating a held key: Qt marked it so (autoRepeat), or it
// came at the very time the same key was last released.
bool isKeyRepeat(bool autoRepeat, quint32 scanCode, ulong pressedAt, const KeyReleases &released);

}  // namespace parvex::engine
