#pragma once
#include <QByteArray>

namespace parvex::platform {

// The Qt platform plugin to run on, given what the environment asks for (QT_QPA_PLATFORM).
// Wayland lets no client place or size its own windows, so a request for Wayland gives X11
// ("xcb"; XWayland in a Wayland session), and so does no request at all, since Qt would then
// follow XDG_SESSION_TYPE=wayland outside GNOME. A platform without a desktop that a test or a
// headless run asks for (offscreen, minimal, vnc...) is kept.
QByteArray displayPlatform(const QByteArray &asked);

}  // namespace parvex::platform
