#pragma once
#include <QString>

namespace parvex::platform {

// The one name of an X display however $DISPLAY spells it, for telling whether two starts
// share a display: ":0", ":0.0", "unix:0", "unix/:0" and ":00" all reach the local server 0
// through its socket, and name it ":0"; the screen never counts. A display reached over TCP
// ("localhost:10", "host:0") keeps its host, lower-cased: ssh's forwarding serves localhost:10
// from another X server than the local :10. A name that is no display name stays as it is.
QString displayKey(const QString &displayName);

}  // namespace parvex::platform
