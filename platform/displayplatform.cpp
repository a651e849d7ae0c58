#include "platform/displayplatform.h"

namespace parvex::platform {

QByteArray displayPlatform(const QByteArray &asked)
{
    // Qt reads a list of platforms to try in turn ("wayland;xcb"): one Wayland entry is enough
    // to put the windows out of the client's reach.
    if (asked.trimmed().isEmpty() || asked.toLower().contains("wayland"))
        return QByteArrayLiteral("xcb");
    return asked;
}

}  // namespace parvex::platform
