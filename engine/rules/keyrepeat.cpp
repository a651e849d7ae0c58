#include "engine/rules/keyrepeat.h"

namespace parvex::engine {

bool isKeyRepeat(bool autoRepeat, quint32 scanCode, ulong pressedAt, const KeyReleases &released)
{
    // X repeats a held key as a release and a press with one and the same time. Qt tells them
    // apart only when both are already read from the server when it sees the release; when the
    // press comes later, as it does while a reload keeps the thread busy, both look real.
    if (autoRepeat)
        return true;
    const auto release = released.constFind(scanCode);
    return release != released.constEnd() && *release == pressedAt;
}

}  // namespace parvex::engine
