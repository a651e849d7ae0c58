#pragma once
#include <QByteArray>

namespace parvex::platform {

// Ends the launcher's startup feedback (a busy cursor, a spinning entry) for the startup
// sequence `startupId`: the startup-notification protocol's "remove" message, broadcast on the
// root window of the toolkit's X screen.
void completeStartup(const QByteArray &startupId);

}  // namespace parvex::platform
